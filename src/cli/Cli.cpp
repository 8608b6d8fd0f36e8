/*
 * Decides whether the arguments belong to the command line and, if so, carries them out.
 * isCommandLine looks only at the first argument; run then answers help, version and the two
 * hidden modes itself and hands a command word to that command's own function. Dispatch and help
 * both walk the table from commands(), so they agree on which words exist. A usage error noticed
 * here gives exit code 2, while a command's own code is passed on unchanged.
 */
#include "Cli.h"

#include "Command.h"
#include "Completion.h"
#include "core/settings/AppVersion.h"
#include "core/settings/SettingsLocation.h"

#include <cstdio>

namespace velmora::cli {

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The explicit length writes text holding a null character in full. The flush keeps stdout and
    // stderr in call order when both go to one pipe, where stdout would otherwise wait in its
    // buffer.
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

void printErr(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

namespace {

// The match is exact and case-sensitive. The result points into the static command table, so the
// caller must not free it; null means no such command.
const Command* findCommand(const QString& name) {
    for (const Command& c : commands())
        if (name == c.name())
            return &c;
    return nullptr;
}

QString helpText() {
    QString text =
        QStringLiteral("Velmora %1 — запуск и обслуживание информационных баз 1С:Предприятия 8.\n\n"
                       "Использование:\n"
                       "  velmora [-Edit | -NoEdit] [-NoLog]   открыть окно программы\n"
                       "  velmora <команда> [параметры]        выполнить команду без окна\n\n"
                       "Ключи окна:\n"
                       "  -Edit     показать кнопку «Редактировать ИБ»\n"
                       "  -NoEdit   скрыть кнопку «Редактировать ИБ»\n"
                       "  -NoLog    не вести журнал событий\n\n"
                       "Команды:\n")
            .arg(settings::GetAppVersion());
    for (const Command& c : commands()) {
        // One arg call fills the three places in a single pass, so a percent sign followed by a
        // digit in a synopsis is not mistaken for a place.
        text += QStringLiteral("  velmora %1 %2\n      %3\n")
                    .arg(c.name(), c.syntax().synopsis(), QString::fromUtf8(c.summary));
        // The left column is padded to 25 characters: "--id ID" has 7 and gets 18 spaces. Longer
        // text is not cut.
        for (const Option& o : c.syntax().documented())
            text +=
                QStringLiteral("        %1 %2\n")
                    .arg((o.isFlag() ? o.name : o.name + ' ' + o.value).leftJustified(25), o.help);
    }
    text += QStringLiteral("  velmora --help       эта справка\n"
                           "  velmora --version    версия программы\n");
    return text;
}

// The manual page's heading of a command: its synopsis as roff wants it.
QString roffSynopsis(const Command& c) {
    // The replacement runs after the texts are filled in, so it reaches their hyphens too:
    // "--json" becomes "\-\-json", which roff prints as plain minus signs.
    return QStringLiteral(".SS \"velmora %1 %2\"\n")
        .arg(c.name(), c.syntax().synopsis())
        .replace(QLatin1Char('-'), QLatin1String("\\-"));
}

// Hidden modes for the shell's completion and the build of the manual page.
const QString kComplete = QStringLiteral("--complete");
const QString kSynopsis = QStringLiteral("--synopsis");

} // namespace

bool isCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty())
        return false;
    const QString& first = arguments.first();
    return first == "--help" || first == "-h" || first == "--version" || first == kComplete ||
           first == kSynopsis || findCommand(first);
}

int run(const QStringList& arguments) {
    const QString first = arguments.value(0);
    if (first == "--help" || first == "-h") {
        printOut(helpText());
        return 0;
    }
    if (first == "--version") {
        printOut(settings::GetAppVersion() + '\n');
        return 0;
    }
    if (first == kComplete) {
        const QStringList words = completionWords(arguments.mid(1));
        // With nothing to offer, the output stays empty instead of holding one blank line, which a
        // reader could take for an empty suggestion.
        printOut(words.isEmpty() ? QString() : words.join('\n') + '\n');
        return 0;
    }
    if (first == kSynopsis) {
        const Command* c = findCommand(arguments.value(1));
        // value(1) gives an empty string when the name is absent, so the lookup may come before
        // the size check, which also refuses extra words.
        if (!c || arguments.size() != 2) {
            printErr(QStringLiteral("Использование: velmora --synopsis КОМАНДА\n"));
            return 2;
        }
        printOut(roffSynopsis(*c));
        return 0;
    }
    if (const Command* c = findCommand(first)) {
        // Every command works in the settings folder the window would use: the one beside the
        // executable when it runs from a removable device.
        settings::DetectExecutablePortableMode();
        return c->run(arguments.mid(1));
    }
    printErr(QStringLiteral("Неизвестная команда: %1\nСправка: velmora --help\n").arg(first));
    return 2;
}

} // namespace velmora::cli
