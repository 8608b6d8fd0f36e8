#pragma once

#include <QDialog>

class QLabel;

namespace velmora::ini {
class IniFile;
}

namespace velmora::gui {

// "О программе..": the program's name and version, who makes it and where to find it. The
// developer, the contact address and the two web addresses come from the [About] section of
// "default.ini" (Developer, Email, Web, Support); a contact that is not set is left out, and one
// line says so when neither is.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    TFormAbout(QWidget* owner, const ini::IniFile& settings);

    // Creates the dialog when none is open, shows it modally; it is destroyed when closed.
    static void showFor(QWidget* owner, const ini::IniFile& settings);

    QLabel* versionLabel() const { return version_; }

private:
    void FormCreate();
    void Label5Click();
    void LinkLabel1LinkClick();

    QLabel* version_;
    QString web_;
    QString support_;
};

} // namespace velmora::gui
