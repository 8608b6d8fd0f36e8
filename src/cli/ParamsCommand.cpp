// velmora params: shows or changes the stored parameters of one infobase, through the same reader
// and writer as the parameters dialog.
#include "Command.h"
#include "CommonOptions.h"
#include "InfobaseLookup.h"
#include "JsonText.h"
#include "SecretInput.h"

#include "core/catalogue/TreeFill.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/Blank.h"
#include "core/settings/StartupFiles.h"

#include <array>

namespace velmora::cli {

namespace {

using params::InfobaseRecord;

// The names of the 18 entries of the stored parameters, in their fixed order.
constexpr std::array<const char*, params::InfobaseParamCount> kEntryNames{
    "CheckUpdate",  "Version",    "ConfigID",        "V8Platform",     "BackupPath",
    "BackupPrefix", "SavePrompt", "UserName",        "UserPassword",   "DataProcFile",
    "CommandLine",  "UseAppExe",  "AppExe",          "ConfigUserName", "ConfigUserPassword",
    "CheckRequire", "CheckLogin", "ConfigCheckLogin"};

// show masks the entries selected here.
bool isPasswordEntry(int index) {
    return index == params::PUserPassword || index == params::PConfigUserPassword;
}
// The last three names in kEntryNames are yes/no entries, so one >= covers them. A text entry
// appended after them would be taken for a yes/no one and printed in JSON without quotes.
bool isBooleanEntry(int index) {
    return index == params::PCheckUpdate || index == params::PSavePrompt ||
           index == params::PUseAppExe || index >= params::PCheckRequire;
}

// The keys `set` takes: a text or a yes/no value of the record.
struct SettableKey {
    // Exactly one of text and flag is set in a row. apply tests flag first and then uses text
    // without a null test.
    const char* name;
    QString InfobaseRecord::*text;
    bool InfobaseRecord::*flag;
};
// Holds 15 of the 18 entry names. SavePrompt is absent, so set reports it as an unknown key; the
// two passwords are absent because apply answers them with a message of their own. Keep the array
// size equal to the number of rows: a larger size would add a row with null members, and apply
// could dereference them.
const std::array<SettableKey, 15> kSettable{{
    {"CheckUpdate", nullptr, &InfobaseRecord::checkUpdate},
    {"Version", &InfobaseRecord::version, nullptr},
    {"ConfigID", &InfobaseRecord::configId, nullptr},
    {"V8Platform", &InfobaseRecord::v8Platform, nullptr},
    {"BackupPath", &InfobaseRecord::backupPath, nullptr},
    {"BackupPrefix", &InfobaseRecord::backupPrefix, nullptr},
    {"UserName", &InfobaseRecord::userName, nullptr},
    {"DataProcFile", &InfobaseRecord::dataProcFile, nullptr},
    {"CommandLine", &InfobaseRecord::commandLine, nullptr},
    {"UseAppExe", nullptr, &InfobaseRecord::useAppExe},
    {"AppExe", &InfobaseRecord::appExe, nullptr},
    {"ConfigUserName", &InfobaseRecord::configUserName, nullptr},
    {"CheckRequire", nullptr, &InfobaseRecord::checkRequire},
    {"CheckLogin", nullptr, &InfobaseRecord::checkLogin},
    {"ConfigCheckLogin", nullptr, &InfobaseRecord::configCheckLogin},
}};

struct ParamsOptions {
    QString id;
    int generation = 83;
    bool json = false;
    bool passwordStdin = false;
    bool configPasswordStdin = false;
    QStringList pairs; // KEY=VALUE in the order given
};

// Rejects "-a=b", so a mistyped option is reported as an unknown parameter. "=x" passes here, and
// apply then refuses its empty key.
bool isPair(const QString& word) {
    return !word.startsWith('-') && word.contains('=');
}

} // namespace

const CommandSyntax& paramsSyntax() {
    // Built once on the first call and kept until the program ends, so references to the syntax
    // and pointers to its forms stay valid for callers.
    static const CommandSyntax syntax = [] {
        const Option id = requiredIdOption();
        OptionForm show;
        show.action = QStringLiteral("show");
        show.options = {id, generationOption(),
                        jsonOption(QStringLiteral("вывести параметры объектом JSON"))};
        OptionForm set;
        set.action = QStringLiteral("set");
        set.options = {
            id, generationOption(),
            jsonOption(QStringLiteral("после сохранения вывести параметры объектом JSON")),
            flag(QStringLiteral("--password-stdin"),
                 QStringLiteral("пароль режима 1С:Предприятие — строкой стандартного ввода")),
            flag(QStringLiteral("--config-password-stdin"),
                 QStringLiteral("пароль режима Конфигуратор — строкой стандартного ввода"))};
        set.operands = QStringLiteral("[КЛЮЧ=ЗНАЧЕНИЕ ...]");
        // Only the set form accepts free words; after show, a KEY=VALUE word is an unknown
        // parameter.
        set.isOperand = isPair;
        return CommandSyntax{QStringLiteral("params"), {show, set}};
    }();
    return syntax;
}

namespace {

// Supplies this command's syntax, so each error is followed by the usage lines of both show and
// set.
int usageError(const QString& text) {
    return cli::usageError(paramsSyntax(), text);
}

// Parses the arguments after the action word; -1 on success, else the exit code.
int parse(const QString& action, const QStringList& args, ParamsOptions* o) {
    ParsedOptions p;
    // form() returns null for an unknown action and the result is dereferenced at once, so the
    // action must already be known to be show or set. paramsCommand checks that first.
    if (const int code = parseOptions(paramsSyntax(), *paramsSyntax().form(action), args, &p);
        code >= 0)
        return code;
    o->id = p.value(QStringLiteral("--id"));
    o->generation = generationOf(p);
    o->json = p.has(QStringLiteral("--json"));
    o->passwordStdin = p.has(QStringLiteral("--password-stdin"));
    o->configPasswordStdin = p.has(QStringLiteral("--config-password-stdin"));
    o->pairs = p.operands;
    return -1;
}

// The infobase must be one of the generation's list: a mistyped ID never makes a record of its
// own. Returns 0 when it is, else the exit code after the message.
int checkListed(const ParamsOptions& o) {
    const FoundInfobase found = findInfobase(o.generation, o.id);
    if (!found.node)
        return found.code;
    // The arguments are well formed here, so the exit code is 1 and no usage is printed, unlike
    // the 2 of a usage error.
    if (found.node->record->CONNECT == QString::fromUtf8(catalogue::kRemovedConfigConnect)) {
        printErr(QStringLiteral("Параметры для удаленных конфигураций не предусмотрены!\n"));
        return 1;
    }
    return 0;
}

// Also called by set after a save with --json, so a change to this output changes both actions.
int show(const ParamsOptions& o) {
    QString error;
    // Only reads: the last user found is shown, not written.
    const params::InfobaseParams p = params::ReadInfobaseParams(o.id, o.generation, &error, false);
    if (!error.isEmpty()) {
        printErr(QStringLiteral("Ошибка: %1\n").arg(error));
        return 1;
    }
    QString out;
    for (int i = 0; i < params::InfobaseParamCount; ++i) {
        const QString name = QString::fromLatin1(kEntryNames[i]);
        QString value = p.value(i);
        // An empty password stays empty, which lets the reader tell "not set" from "set". The mask
        // has a fixed length and so does not show how long the password is.
        if (isPasswordEntry(i) && !value.isEmpty())
            value = QStringLiteral("******");
        if (o.json) {
            // The first entry opens the object and each later one starts with a comma; the closing
            // brace is added after the loop. Yes/no entries go out without quotes, so their stored
            // text has to be valid JSON by itself.
            out += (i == 0 ? QStringLiteral("{") : QStringLiteral(", ")) + jsonString(name) +
                   QStringLiteral(": ") + (isBooleanEntry(i) ? value : jsonString(value));
        } else {
            out += name + '=' + value + '\n';
        }
    }
    printOut(o.json ? out + QStringLiteral("}\n") : out);
    return 0;
}

// Applies one KEY=VALUE to the record; an empty result, or the reason it is refused.
QString apply(const QString& pair, InfobaseRecord* r) {
    // Splits at the first "=": "CommandLine=/C a=b" gives the key "CommandLine" and the value "/C
    // a=b". The key is trimmed but the value is not, so spaces at the ends of a text value are
    // kept.
    const QString key = pair.section('=', 0, 0).trimmed();
    const QString value = pair.section('=', 1);
    // Must come before the table search, otherwise a password key would be reported as unknown
    // instead of pointing to the stdin options.
    if (key.compare(QLatin1String("UserPassword"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("ConfigUserPassword"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Пароль не задается в командной строке: используйте "
                              "--password-stdin или --config-password-stdin.");
    for (const SettableKey& k : kSettable) {
        // Case is ignored, so "version=1" sets Version. The messages below use the table's
        // spelling, not the typed one.
        if (key.compare(QLatin1String(k.name), Qt::CaseInsensitive) != 0)
            continue;
        if (value.contains('\n') || value.contains('\r') || value.contains(QChar(0)))
            return QStringLiteral("Значение ключа %1 не может содержать перевод строки.")
                .arg(QLatin1String(k.name));
        // Yes/no values ignore case and outer spaces: " TRUE " is stored as true, while "yes" is
        // refused.
        if (k.flag) {
            const QString v = value.trimmed().toLower();
            if (v != "1" && v != "0" && v != "true" && v != "false")
                return QStringLiteral("Ключ %1 принимает 1, 0, true или false, а не «%2».")
                    .arg(QLatin1String(k.name), value);
            r->*k.flag = v == "1" || v == "true";
            return {};
        }
        // Comparing member pointers tells which field the row stands for. A blank value passes,
        // which is how the platform is cleared.
        if (k.text == &InfobaseRecord::v8Platform && !value.trimmed().isEmpty() &&
            value.trimmed() != "81" && value.trimmed() != "82" && value.trimmed() != "83")
            return QStringLiteral("Ключ V8Platform принимает 81, 82, 83 или пустое значение, а не "
                                  "«%1».")
                .arg(value);
        // Sixteen characters pass, seventeen are refused. The value is not trimmed, so spaces
        // count.
        if (k.text == &InfobaseRecord::version && value.size() > 16)
            return QStringLiteral("Релиз (ключ Version) — не длиннее 16 символов.");
        // The platform is stored trimmed, " 83 " becoming "83", because the test above accepted it
        // in trimmed form.
        r->*k.text = k.text == &InfobaseRecord::v8Platform ? value.trimmed() : value;
        return {};
    }
    return QStringLiteral("Неизвестный ключ: %1").arg(key);
}

int set(const ParamsOptions& o) {
    // --json by itself changes nothing, so it does not count as something to set.
    if (o.pairs.isEmpty() && !o.passwordStdin && !o.configPasswordStdin)
        return usageError(QStringLiteral("Не указано, что изменить (КЛЮЧ=ЗНАЧЕНИЕ)."));
    QString error;
    // Starts from the stored record, so fields that no pair names are written back as they were
    // read.
    InfobaseRecord r = params::ReadInfobaseRecord(o.id, o.generation, &error);
    if (!error.isEmpty()) {
        printErr(QStringLiteral("Ошибка: %1\n").arg(error));
        return 1;
    }
    // Every pair is checked before anything is written.
    for (const QString& pair : o.pairs)
        if (const QString refused = apply(pair, &r); !refused.isEmpty())
            return usageError(refused);
    // With both password options, the password for 1С:Предприятие is read first and the one for
    // Конфигуратор second; input piped in must keep that order.
    if (o.passwordStdin) {
        if (!readSecretLine(QStringLiteral("Пароль для режима 1С:Предприятие: "), &r.userPassword))
            return usageError(QStringLiteral("Пароль не получен со стандартного ввода."));
        // Cleared only once a password has been read; without the option the record's own setting
        // goes to the writer unchanged.
        r.keepUserPassword = false;
    }
    if (o.configPasswordStdin) {
        if (!readSecretLine(QStringLiteral("Пароль для режима Конфигуратор: "),
                            &r.configUserPassword))
            return usageError(QStringLiteral("Пароль не получен со стандартного ввода."));
        r.keepConfigUserPassword = false;
    }
    // Reached only after the pairs and passwords have been accepted, so a refused call does not
    // get as far as preparing the folder.
    settings::PrepareSettingsFolder();
    const bool written = params::WriteInfobaseRecord(o.id, o.generation, r, &error);
    // Overwrites both passwords before the result is tested, so this happens on the failed path
    // too.
    r.userPassword.fill('\0');
    r.configUserPassword.fill('\0');
    if (!written) {
        printErr(QStringLiteral("Ошибка: параметры не сохранены: %1\n").arg(error));
        return 1;
    }
    // --json: the parameters as stored now, the object `show --json` prints.
    if (o.json)
        return show(o);
    printOut(QStringLiteral("Параметры информационной базы сохранены.\n"));
    return 0;
}

} // namespace

int paramsCommand(const QStringList& arguments) {
    // value(0) gives an empty text when there are no arguments, and the message below relies on
    // that to tell a missing action from an unknown one.
    const QString action = arguments.value(0);
    if (action != "show" && action != "set")
        return usageError(action.isEmpty()
                              ? QStringLiteral("Не указано действие: show или set.")
                              : QStringLiteral("Неизвестное действие: %1").arg(action));
    ParamsOptions o;
    // The two helpers signal success differently: parse returns -1, checkListed returns 0. Hence
    // ">= 0" here and "!= 0" below.
    if (const int code = parse(action, arguments.mid(1), &o); code >= 0)
        return code;
    if (const int code = checkListed(o); code != 0)
        return code;
    return action == "show" ? show(o) : set(o);
}

} // namespace velmora::cli
