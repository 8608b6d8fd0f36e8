/*
 * Supplies the wording of a run: its event name, the text shown while it works and the result for
 * screen and event log. The functions depend on their arguments alone. The line breaks in the
 * final text matter beyond display, since EntryOfRun takes a failure's reason from what follows
 * the first one.
 */
#include "core/backup/RunOutcome.h"

namespace velmora::backup {

QString RunEvent(ServiceMode mode) {
    switch (mode) {
    case ServiceMode::Zip:
        return QStringLiteral("ZipFiles");
    case ServiceMode::Dump:
        return QStringLiteral("V8DumpData");
    case ServiceMode::SaveConfig:
        return QStringLiteral("V8SaveConfig");
    case ServiceMode::Test:
        break;
    }
    return QStringLiteral("V8Test");
}

// current is used as it stands for the other modes and ignored for a test.
QString WaitMessage(ServiceMode mode, const QString& current, const QString& output) {
    if (mode == ServiceMode::Test)
        return QStringLiteral("Выполняется процедура тестирования информационной базы...\r\n"
                              "Дождитесь завершения операции.");
    return current + QStringLiteral("\r\n") + output +
           QStringLiteral("\r\nДождитесь завершения операции.");
}

// Fills only ok, output, text and logDetails. The times, size, CRC and cancelled flag keep their
// defaults, so a cancelled run looks like a failed one until cancelled is set.
RunOutcome MakeOutcome(ServiceMode mode, bool ok, const QString& output, const QString& detail) {
    RunOutcome o;
    o.ok = ok;
    o.output = output;
    const QString saved = QStringLiteral("Сохранение завершено!");
    const QString notSaved = QStringLiteral("Данные не сохранены!");
    switch (mode) {
    case ServiceMode::Zip:
        o.text = ok ? saved + QStringLiteral("\r\n") + output : notSaved;
        o.logDetails = ok ? saved + output : notSaved;
        break;
    case ServiceMode::Dump:
        o.text = ok ? saved + QStringLiteral("\r\n") + output : notSaved;
        o.logDetails = ok ? ' ' + saved + ' ' + output : ' ' + notSaved + ' ';
        break;
    case ServiceMode::SaveConfig:
        o.text = ok ? saved + QStringLiteral("\r\n") + output : notSaved;
        o.logDetails = ok ? saved + ' ' + output : ' ' + notSaved + ' ';
        break;
    case ServiceMode::Test:
        // The success text of a test does not name the output file.
        o.text = ok ? QStringLiteral("Тестирование завершено!\r\n")
                    : QStringLiteral("Тестирование не выполнено!");
        o.logDetails = ok ? QStringLiteral("Тестирование завершено! ")
                          : QStringLiteral(" Тестирование не выполнено! ");
        break;
    }
    // A detail passed along with ok is dropped.
    if (!ok && !detail.isEmpty()) {
        o.text += QStringLiteral("\r\n") + detail;
        // The event log keeps one line per step.
        QString oneLine = detail;
        // The pair must go first: "a\r\nb" becomes "a b", whereas replacing the single characters
        // first would leave two spaces.
        oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace('\r', ' ')
            .replace('\n', ' ');
        // Some of the fixed texts above already end in a space and others do not, so one is added
        // only where it is missing.
        o.logDetails += (o.logDetails.endsWith(' ') ? QString() : QStringLiteral(" ")) + oneLine;
    }
    return o;
}

} // namespace velmora::backup
