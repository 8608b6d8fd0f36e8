/*
 * Folds a settings group by showing or hiding its content widget; the header's checked state is
 * the only record of whether the group is open.
 */
#include "gui/settings/SettingsPageGroup.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::gui {

SettingsPageGroup::SettingsPageGroup(const QString& title, QWidget* parent)
    : QWidget(parent)
    , header_(new QToolButton(this))
    , content_(new QWidget(this)) {
    header_->setText(title);
    header_->setCheckable(true);
    // Set before toggled is connected, so setExpanded does not run here and the arrow is set by
    // hand.
    header_->setChecked(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::DownArrow);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setProperty("groupHeader", true);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(header_);
    layout->addWidget(content_);
    connect(header_, &QToolButton::toggled, this, &SettingsPageGroup::setExpanded);
}

bool SettingsPageGroup::isExpanded() const {
    return header_->isChecked();
}

void SettingsPageGroup::setExpanded(bool expanded) {
    // A call that changes the state emits toggled and re-enters this method once with the same
    // value; the inner setChecked changes nothing, so it ends there.
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
}

} // namespace velmora::gui
