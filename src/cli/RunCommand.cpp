// velmora run: starts one infobase the way the window does.
#include "Command.h"
#include "CommonOptions.h"
#include "InfobaseLookup.h"
#include "JsonText.h"

#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"
#include "core/diag/EventLog.h"
#include "core/launch/LaunchSession.h"
#include "core/settings/Blank.h"
#include "core/settings/StartupFiles.h"

namespace velmora::cli {

namespace {

// The command line of one call: parse() fills it and runCommand() reads it. hasKeys records that
// --keys was given, so whether extra parameters are asked for does not depend on their text.
struct RunOptions {
    QString id;
    int generation = 83;
    bool designer = false;
    bool withoutLogin = false;
    bool dryRun = false;
    bool json = false;
    bool hasKeys = false;
    QString keys;
};

} // namespace

// The lambda builds the table on the first call; later calls return the same object. It holds a
// single form, which parse() takes with forms.first().
const CommandSyntax& runSyntax() {
    static const CommandSyntax syntax = [] {
        OptionForm form;
        form.options = {
            requiredIdOption(),
            generationOption(),
            flag(QStringLiteral("--designer"), QStringLiteral("запустить в режиме Конфигуратор")),
            flag(QStringLiteral("--without-login"),
                 QStringLiteral("без сохранённых имени пользователя и пароля")),
            valued(QStringLiteral("--keys"), QStringLiteral("ТЕКСТ"),
                   QStringLiteral("дополнительные параметры запуска"),
                   QStringLiteral("Не указаны параметры запуска.")),
            flag(QStringLiteral("--dry-run"),
                 QStringLiteral("только показать программу и её аргументы, ничего не запуская")),
            jsonOption(QStringLiteral("показать программу и аргументы в JSON"))};
        return CommandSyntax{QStringLiteral("run"), {form}};
    }();
    return syntax;
}

namespace {

// Reads the arguments; returns -1 on success, else the exit code of a usage error.
int parse(const QStringList& args, RunOptions* o) {
    ParsedOptions p;
    // Any code of 0 or more ends the command with that exit code and leaves *o at its defaults.
    if (const int code = parseOptions(runSyntax(), runSyntax().forms.first(), args, &p); code >= 0)
        return code;
    o->id = p.value(QStringLiteral("--id"));
    o->generation = generationOf(p);
    o->designer = p.has(QStringLiteral("--designer"));
    o->withoutLogin = p.has(QStringLiteral("--without-login"));
    o->dryRun = p.has(QStringLiteral("--dry-run"));
    o->json = p.has(QStringLiteral("--json"));
    o->hasKeys = p.has(QStringLiteral("--keys"));
    o->keys = p.value(QStringLiteral("--keys"));
    return -1;
}

// Gives the text for a preview, and with json also for a real start. The strings go into one arg()
// call, which fills the markers in a single pass, so a "%2" inside a path is not replaced in turn.
QString describe(const launch::StartCommand& command, bool json) {
    if (json) {
        return QStringLiteral("{\"program\": %1, \"parameterText\": %2, \"arguments\": %3}\n")
            .arg(jsonString(command.program), jsonString(command.parameterText),
                 jsonStringArray(command.arguments));
    }
    QString text = QStringLiteral("Программа: %1\nПараметры: %2\nАргументы:\n")
                       .arg(command.program, command.parameterText);
    // One line for each argument, so that an argument with blanks in it can still be told from
    // two.
    for (const QString& a : command.arguments)
        text += "  " + a + '\n';
    return text;
}

} // namespace

// Returns 0 when the launch was previewed or started and 1 when it was cancelled or did not start;
// the codes of parse() and of the lookup are passed on as they are.
int runCommand(const QStringList& arguments) {
    RunOptions o;
    if (const int code = parse(arguments, &o); code >= 0)
        return code;

    const FoundInfobase found = findInfobase(o.generation, o.id);
    if (!found.node)
        return found.code;
    const catalogue::TreeNode* node = found.node;

    // A dry run skips both the settings folder and the log. A log that cannot be opened only gives
    // a warning, and the launch goes on.
    if (!o.dryRun) {
        settings::PrepareSettingsFolder();
        QString error;
        if (!settings::OpenEventLog(true, &error))
            printErr(QStringLiteral("Журнал событий недоступен: %1\n").arg(error));
    }

    launch::LaunchRequest request;
    request.mode = o.designer ? launch::LaunchMode::Designer : launch::LaunchMode::Enterprise;
    request.id = node->record->DBID;
    request.generation = o.generation;
    request.connection = node->record->CONNECT;
    // Only the presence of --keys is passed here; the text itself is handed over by the chooseKeys
    // hook below.
    request.withParams = o.hasKeys;
    request.withoutLogin = o.withoutLogin;
    request.snegopat = launch::ReadSnegopatSetting(o.generation);

    launch::LaunchHooks hooks;
    hooks.writeLog = [](const QString& event, const QString& details) {
        diag::WriteLog(event, QStringLiteral("MainForm"), details);
    };
    // --keys acts as a confirmed chooser that returns the given line.
    hooks.chooseKeys = [&o](const launch::LaunchRequest&, const launch::LaunchPlan&,
                            QString* keys) {
        *keys = o.keys;
        return true;
    };

    // The hooks run while o is still in scope, which matters because chooseKeys holds it by
    // reference.
    const launch::LaunchResult result = launch::RunLaunch(request, hooks, o.dryRun);
    // Printed whatever the status, so this message can appear together with exit code 0.
    if (!result.paramsError.isEmpty())
        printErr(QStringLiteral("Ошибка: %1\n").arg(result.paramsError));
    switch (result.status) {
    case launch::LaunchResult::Previewed:
        printOut(describe(result.preview.command, o.json));
        return 0;
    case launch::LaunchResult::Started:
        // The infobase is already running here, so a time that could not be stored does not change
        // the exit code.
        if (!result.stampError.isEmpty())
            printErr(
                QStringLiteral("Не удалось записать время запуска: %1\n").arg(result.stampError));
        printOut(o.json ? describe(result.preview.command, true)
                        : QStringLiteral("Запущено: %1\n").arg(node->caption));
        return 0;
    case launch::LaunchResult::Cancelled:
    case launch::LaunchResult::NotStarted:
        break;
    }
    return 1;
}

} // namespace velmora::cli
