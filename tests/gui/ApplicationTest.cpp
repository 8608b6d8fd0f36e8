/*
 * Checks what the user is told when things go wrong, and how texts for Qt's dialogs are prepared.
 * The tests that expect messages create a RecordingSink first and then compare what it collected.
 * The executable path outlives a single test, so the handler test points it into its sandbox,
 * where the error log is then found, and clears it at the end.
 */
#include "gui/app/Application.h"
#include "core/settings/SettingsLocation.h"
#include "gui/app/QtTexts.h"
#include "gui/dialogs/Dialogs.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QEvent>
#include <gtest/gtest.h>

#include <stdexcept>

using velmora::test::RecordingSink;
using velmora::test::Sandbox;

namespace {

// Only QEvent::User throws; other events go to QObject as usual.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("обработчик упал");
        return QObject::event(e);
    }
};

} // namespace

TEST(ApplicationWideHandler, FailureEscapingAHandlerIsRecordedShownAndTheProgramGoesOn) {
    Sandbox sandbox;
    velmora::settings::setExecutablePath(sandbox.makeDir("app") + "/velmora");
    RecordingSink sink;
    Throwing receiver;
    QEvent event(QEvent::User);

    // The second delivery shows that the first failure did not stop the program: both must be
    // logged and shown.
    EXPECT_FALSE(velmora::gui::Application::deliverGuarded(&receiver, &event));
    EXPECT_FALSE(velmora::gui::Application::deliverGuarded(&receiver, &event));

    const QStringList lines =
        QString::fromUtf8(sandbox.readFile("app/velmora.err")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(": обработчик упал"));
    EXPECT_EQ(sink.errors, QStringList({"обработчик упал", "обработчик упал"}));
    velmora::settings::setExecutablePath({});
}

// A repeated pattern is listed once, so "*.v8i; *.v8i" gives "(*.v8i)". "*.*" becomes "*", which
// also covers names without a dot, and so does a missing pattern.
TEST(Dialogs, WindowsFilterBecomesQtFilter) {
    const struct {
        const char* windows;
        const char* qt;
    } cases[] = {
        {"Файлы списков конфигураций|*.v8i; *.v8i|Все файлы|*.*",
         "Файлы списков конфигураций (*.v8i);;Все файлы (*)"},
        {"Файлы starter.exe|starter.exe; starter.exe|Все файлы|*.*",
         "Файлы starter.exe (starter.exe);;Все файлы (*)"},
        {"Картинки|*.jpg;*.jpeg", "Картинки (*.jpg *.jpeg)"},
        {"Без шаблона|", "Без шаблона (*)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::gui::convertWindowsFilter(QString::fromUtf8(c.windows)),
                  QString::fromUtf8(c.qt))
            << c.windows;
}

TEST(Dialogs, OpenFolderThatIsMissingSaysSo) {
    Sandbox sandbox;
    RecordingSink sink;
    velmora::gui::OpenFolder(nullptr, sandbox.path("nowhere"));
    EXPECT_EQ(sink.shown, QStringList{"Каталог " + sandbox.path("nowhere") + " не найден!"});
}

TEST(QtRussianTexts, QtsOwnButtonsSpeakRussian) {
    // The translations come from the system package listed in scripts/packages.txt.
    ASSERT_TRUE(velmora::gui::installQtRussianTexts(*QCoreApplication::instance()));
    // One text from each of two Qt contexts; the second also checks that the shortcut mark & moves
    // to the Russian word.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Отмена");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Имя файла:");
}
