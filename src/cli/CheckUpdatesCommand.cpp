// velmora check-updates: the update check of one infobase or of all marked ones, as the window
// does it.
#include "Command.h"
#include "CommonOptions.h"
#include "JsonText.h"

#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"
#include "core/diag/EventLog.h"
#include "core/settings/Blank.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/StartupFiles.h"
#include "core/text/TextDecoding.h"
#include "core/updates/GroupCheck.h"
#include "core/updates/UpdateCheck.h"
#include "platform/FileDownload.h"

#include <QEventLoop>

#include <optional>

namespace velmora::cli {

namespace {

// Asks the update server whether newer configuration versions exist, for one infobase or for a
// group. The command parses its arguments, fills the tree of the chosen generation and hands both
// to checkOne or checkAll. Downloads are asynchronous, so either function starts its work and then
// waits in a local event loop for the result. A single check returns 1 when it ends with an error
// text, while the group check returns 0 whatever its separate outcomes were. JSON goes to standard
// output as one array in both cases.
struct CheckOptions {
    QString id;
    bool all = false;
    int generation = 83;
    bool json = false;
};

} // namespace

const CommandSyntax& checkUpdatesSyntax() {
    static const CommandSyntax syntax = [] {
        const QString oneOf = QStringLiteral("Укажите либо --id ID, либо --all.");
        OptionForm form;
        form.options = {inGroup(idOption(), 1),
                        inGroup(flag(QStringLiteral("--all"),
                                     QStringLiteral("все базы, отмеченные для проверки всех")),
                                1),
                        generationOption(),
                        jsonOption(QStringLiteral("вывести массив JSON, по объекту на базу"))};
        // The group is required and one text covers its errors. Nothing later checks the target
        // again: the command takes a missing --all to mean --id.
        form.groups = {{1, true, oneOf, oneOf}};
        return CommandSyntax{QStringLiteral("check-updates"), {form}};
    }();
    return syntax;
}

namespace {

// Returns -1 when the options are filled in, else the exit code to end with.
int parse(const QStringList& args, CheckOptions* o) {
    ParsedOptions p;
    const CommandSyntax& syntax = checkUpdatesSyntax();
    if (const int code = parseOptions(syntax, syntax.forms.first(), args, &p); code >= 0)
        return code;
    o->id = p.value(QStringLiteral("--id"));
    o->all = p.has(QStringLiteral("--all"));
    o->generation = generationOf(p);
    o->json = p.has(QStringLiteral("--json"));
    return -1;
}

// Texts of the window's message boxes end lines with CR LF; the terminal wants bare LF.
QString terminalText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// An address of nothing but spaces counts as unset, and the vendor's address is used. The settings
// are read anew on each call.
QString updateHost() {
    const QString host =
        settings::loadProgramSettings(settings::GetSettingsFile(settings::DefaultFile))
            .updateWebAddress.trimmed();
    return host.isEmpty() ? settings::VendorUpdateAddress() : host;
}

QString jsonOutcome(const updates::UpdateTarget& t, const updates::UpdateInfo& info) {
    // All nine values go into one arg() call, which fills the places in a single pass. Split into
    // several calls, a caption containing %5 would have that text replaced by a later value.
    return QStringLiteral("  {\"id\": %1, \"caption\": %2, \"configId\": %3, \"currentVersion\": "
                          "%4, \"found\": %5, \"newVersion\": %6, \"updateDate\": %7, "
                          "\"fromVersions\": %8, \"error\": %9}")
        .arg(jsonString(t.id), jsonString(t.caption), jsonString(t.configId), jsonString(t.version),
             info.found ? QStringLiteral("true") : QStringLiteral("false"),
             jsonString(info.newVersion), jsonString(info.updateDate),
             jsonString(info.fromVersions), jsonString(terminalText(info.errorText)));
}

// The items come already indented and without commas; the separators are added here, so the last
// item has none after it.
QString jsonArray(const QStringList& items) {
    return items.isEmpty() ? QStringLiteral("[]\n")
                           : QStringLiteral("[\n") + items.join(QStringLiteral(",\n")) +
                                 QStringLiteral("\n]\n");
}

int checkOne(const CheckOptions& o, const catalogue::DataTree& tree) {
    // The lookup takes a tree that isn't const, hence the cast. The node is held as const, and
    // this function changes nothing through it.
    const catalogue::TreeNode* node =
        catalogue::GetNodeByDataID(const_cast<catalogue::DataTree&>(tree), o.id);
    if (!node) {
        printErr(QStringLiteral("Не найдена информационная база (ID=%1)!\n").arg(o.id));
        return 1;
    }
    const updates::UpdateTarget target = updates::ReadUpdateTarget(tree, node, o.generation);
    // Ready is the one status that goes on to the download. The others end here with their own
    // message, before any request is made.
    switch (target.status) {
    case updates::UpdateTarget::Ignored:
        printErr(QStringLiteral("Элемент (ID=%1) — группа, а не информационная база.\n").arg(o.id));
        return 1;
    case updates::UpdateTarget::NotInfobase:
        printErr(QString::fromUtf8(updates::kChooseConfigText) + '\n');
        return 1;
    case updates::UpdateTarget::NoConfigId:
        printErr(terminalText(QString::fromUtf8(updates::kNoConfigIdText)) + '\n');
        return 1;
    case updates::UpdateTarget::Ready:
        break;
    }

    platform::FileDownloader downloader;
    // The host has to be set before GetUpdateInfo starts the request.
    updates::SetUpdateHost(updateHost());
    std::optional<updates::UpdateInfo> result;
    QEventLoop loop;
    // The callback writes to locals of this function, so the function must not return before the
    // loop has ended.
    updates::GetUpdateInfo(downloader, target.configId, target.version, o.generation, nullptr,
                           [&](const updates::UpdateInfo& info) {
                               result = info;
                               loop.quit();
                           });
    loop.exec();
    // Should the loop end without the callback having run, a default UpdateInfo stands in, so the
    // code below needs no second case.
    const updates::UpdateInfo info = result.value_or(updates::UpdateInfo{});

    // In JSON the error text travels in the error field; in text mode it goes to standard error
    // after the report.
    if (o.json) {
        printOut(jsonArray({jsonOutcome(target, info)}));
    } else {
        // Captions, versions and dates come from outside the program, so their control characters
        // are made visible instead of acting on the terminal.
        printOut(
            QStringLiteral("Конфигурация: %1\nТекущая версия: %2\nНайдена версия: %3\n"
                           "Дата выпуска: %4\nОбновляет версии: %5\n%6\n")
                .arg(text::visibleControls(target.caption), text::visibleControls(target.version),
                     text::visibleControls(info.newVersion), text::visibleControls(info.updateDate),
                     text::visibleControls(info.fromVersions),
                     info.found ? QStringLiteral("Обнаружено обновление конфигурации!")
                                : QStringLiteral("Обновление для конфигурации не обнаружено")));
        if (!settings::IsBlank(info.errorText))
            printErr(terminalText(info.errorText) + '\n');
    }
    // Finding no update is a success; an error text alone makes the code 1.
    return settings::IsBlank(info.errorText) ? 0 : 1;
}

int checkAll(const CheckOptions& o, const catalogue::DataTree& tree) {
    settings::PrepareSettingsFolder();
    QString error;
    // A log that can't be opened is reported and the checks still run.
    if (!settings::OpenEventLog(true, &error))
        printErr(QStringLiteral("Журнал событий недоступен: %1\n").arg(error));

    // Declared before the group that works with it, so it is destroyed after the group.
    platform::FileDownloader downloader;
    updates::GroupCheck group(downloader, o.generation, updateHost(),
                              updates::GroupTargets(tree, o.generation));
    QStringList items;
    QEventLoop loop;
    QObject::connect(
        &group, &updates::GroupCheck::checked, [&](const updates::GroupOutcome& outcome) {
            // Text results are printed as they arrive, so a long check shows its progress. JSON
            // items are collected, because the array is written in one piece after the loop.
            if (o.json)
                items << jsonOutcome(outcome.target, outcome.info);
            else
                printOut(text::visibleControls(updates::AfterCheckDetails(outcome).trimmed()) +
                         '\n');
        });
    // Both connections are made before start(), so that neither an early result nor the end is
    // missed.
    QObject::connect(&group, &updates::GroupCheck::finished, &loop, &QEventLoop::quit);
    group.start();
    loop.exec();

    // With no candidates, text mode explains that there was nothing to check, while JSON mode
    // prints an empty array.
    if (o.json)
        printOut(jsonArray(items));
    else if (group.count() == 0)
        printOut(terminalText(QString::fromUtf8(updates::kNoCandidatesText)) + '\n');
    else
        printOut(terminalText(updates::TotalsText(group.count(), group.updateCount())) + '\n');
    return 0;
}

} // namespace

int checkUpdatesCommand(const QStringList& arguments) {
    CheckOptions o;
    if (const int code = parse(arguments, &o); code >= 0)
        return code;
    const catalogue::FillResult filled = catalogue::FillGeneration(o.generation, false);
    // A tree that couldn't be filled ends the command here, since a lookup in it would wrongly
    // report the infobase as not found.
    if (!filled.error.isEmpty()) {
        printErr(QStringLiteral("Ошибка: %1\n").arg(filled.error));
        return 1;
    }
    return o.all ? checkAll(o, filled.tree) : checkOne(o, filled.tree);
}

} // namespace velmora::cli
