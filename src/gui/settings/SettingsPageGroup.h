#pragma once

#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace velmora::gui {

// One collapsible group of the settings page: a bold header that folds its content in and out.
class SettingsPageGroup : public QWidget {
    Q_OBJECT
public:
    SettingsPageGroup(const QString& title, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    QToolButton* header() const { return header_; }
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QToolButton* header_;
    QWidget* content_;
};

} // namespace velmora::gui
