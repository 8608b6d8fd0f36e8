// velmora run: starts one infobase the way the window does.
#include "Command.h"
#include "InfobaseLookup.h"
#include "JsonText.h"
#include "OptionValue.h"

#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"
#include "core/diag/EventLog.h"
#include "core/launch/LaunchSession.h"
#include "core/settings/Blank.h"
#include "core/settings/StartupFiles.h"

namespace velmora::cli {

namespace {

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

int usageError(const QString& text) {
    printErr(text + QStringLiteral("\nИспользование: velmora run --id ID [--generation 81|82|83] "
                                   "[--designer] [--without-login] [--keys ТЕКСТ] [--dry-run] "
                                   "[--json]\n"));
    return 2;
}

// Parses the arguments; returns -1 on success, else the exit code of a usage error.
int parse(const QStringList& args, RunOptions* o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args[i];
        const QString name = arg.section('=', 0, 0);
        if (arg == "--designer") {
            o->designer = true;
        } else if (arg == "--without-login") {
            o->withoutLogin = true;
        } else if (arg == "--dry-run") {
            o->dryRun = true;
        } else if (arg == "--json") {
            o->json = true;
        } else if (name == "--id") {
            if (!optionValue(args, i, name, &o->id))
                return usageError(QStringLiteral("Не указан ID информационной базы."));
        } else if (name == "--keys") {
            if (!optionValue(args, i, name, &o->keys))
                return usageError(QStringLiteral("Не указаны параметры запуска."));
            o->hasKeys = true;
        } else if (name == "--generation") {
            if (!generationValue(args, i, name, &o->generation))
                return usageError(generationError());
        } else {
            return usageError(QStringLiteral("Неизвестный параметр: %1").arg(arg));
        }
    }
    if (settings::IsBlank(o->id))
        return usageError(QStringLiteral("Не указан ID информационной базы."));
    return -1;
}

QString describe(const launch::StartCommand& command, bool json) {
    if (json) {
        return QStringLiteral("{\"program\": %1, \"parameterText\": %2, \"arguments\": %3}\n")
            .arg(jsonString(command.program), jsonString(command.parameterText),
                 jsonStringArray(command.arguments));
    }
    QString text = QStringLiteral("Программа: %1\nПараметры: %2\nАргументы:\n")
                       .arg(command.program, command.parameterText);
    for (const QString& a : command.arguments)
        text += "  " + a + '\n';
    return text;
}

} // namespace

int runCommand(const QStringList& arguments) {
    RunOptions o;
    if (const int code = parse(arguments, &o); code >= 0)
        return code;

    const FoundInfobase found = findInfobase(o.generation, o.id);
    if (!found.node)
        return found.code;
    const catalogue::TreeNode* node = found.node;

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

    const launch::LaunchResult result = launch::RunLaunch(request, hooks, o.dryRun);
    if (!result.paramsError.isEmpty())
        printErr(QStringLiteral("Ошибка: %1\n").arg(result.paramsError));
    switch (result.status) {
    case launch::LaunchResult::Previewed:
        printOut(describe(result.preview.command, o.json));
        return 0;
    case launch::LaunchResult::Started:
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
