/*
 * Gives dialogs a common look through a style property, a ready-made button and a per-label style
 * sheet.
 */
#include "gui/widgets/DialogLook.h"

#include <QColor>
#include <QStyle>
#include <QToolButton>

namespace velmora::gui {

void markHeaderBand(QWidget* band) {
    band->setProperty("band", true);
    band->setAttribute(Qt::WA_StyledBackground);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes, so the band is
    // polished again.
    band->style()->unpolish(band);
    band->style()->polish(band);
}

QToolButton* browseButton(QWidget* parent, const QString& name, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(hint.isEmpty() ? QStringLiteral("Обзор") : hint);
    button->setToolTip(hint);
    button->setIcon(button->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

// Replaces any style sheet the label had; name() yields #rrggbb, so transparency is dropped.
void setTextColour(QWidget* label, const QColor& colour) {
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

} // namespace velmora::gui
