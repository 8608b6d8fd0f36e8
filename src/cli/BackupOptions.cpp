/*
 * Builds the table by which the arguments of the backup command are parsed. Small builders make
 * the mode, --keep and --verify options, and backupSyntax joins them with the shared options into
 * one form. Groups tie the alternatives together, while the rules that depend on --all are left to
 * the command.
 */
#include "BackupOptions.h"

#include "CommonOptions.h"

namespace velmora::cli {

namespace {

// An empty result accepts the value, any other text is the error to show. toInt clears ok for text
// that is no number or overflows, and value(0) gives an empty string for an empty list, which
// fails the same way. So 1 and 10000 pass, while 0, 10001 and 5x are refused.
QString keepCheck(const QStringList& values) {
    bool ok = false;
    const int keep = values.value(0).toInt(&ok);
    return ok && keep >= 1 && keep <= 10000
               ? QString()
               : QStringLiteral("--keep: укажите число архивов от 1 до 10000.");
}

} // namespace

// The last branch has no test of its own: a name other than the first three gets the help text of
// --test.
Option backupModeOption(const QString& name) {
    const QString help = name == QLatin1String("--zip") ? QStringLiteral("сохранить файл базы в "
                                                                         "архив ZIP")
                         : name == QLatin1String("--dt") ? QStringLiteral("выгрузить данные (.dt)")
                         : name == QLatin1String("--cf")
                             ? QStringLiteral("выгрузить конфигурацию (.cf)")
                             : QStringLiteral("протестировать и исправить базу");
    return inGroup(flag(name, help), ModeGroup);
}

Option keepOption() {
    return valued(QStringLiteral("--keep"), QStringLiteral("N"),
                  QStringLiteral("хранить N последних архивов каждой базы"), QString(), keepCheck);
}

Option verifyOption() {
    return flag(QStringLiteral("--verify"), QStringLiteral("проверить архив ZIP после сохранения"));
}

const CommandSyntax& backupSyntax() {
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // and its forms.
    static const CommandSyntax syntax = [] {
        Option dest = destOption();
        dest.help = QStringLiteral("каталог сохранения (с --all обязателен)");
        // Listed although it is not accepted, so that whoever types it gets the refusal text
        // below, which points to --password-stdin.
        Option password = flag(QStringLiteral("--password"), QString());
        password.value = QStringLiteral("ПАРОЛЬ");
        // A password on the command line would be seen by every local user (ps).
        password.refused = QStringLiteral("Пароль в командной строке не принимается: передайте "
                                          "его через стандартный ввод (--password-stdin).");
        OptionForm form;
        form.options = {
            inGroup(idOption(), TargetGroup),
            inGroup(flag(QStringLiteral("--all"), QStringLiteral("все базы дерева поколения")),
                    TargetGroup),
            generationOption(),
            backupModeOption(QStringLiteral("--zip")),
            backupModeOption(QStringLiteral("--dt")),
            backupModeOption(QStringLiteral("--cf")),
            backupModeOption(QStringLiteral("--test")),
            dest,
            keepOption(),
            verifyOption(),
            valued(QStringLiteral("--user"), QStringLiteral("ИМЯ"),
                   QStringLiteral("имя пользователя вместо сохранённого"),
                   QStringLiteral("Не указано имя пользователя.")),
            flag(QStringLiteral("--password-stdin"),
                 QStringLiteral("пароль — строкой стандартного ввода")),
            password};
        // Which target and mode are missing or too many is told by the command: the texts
        // differ with --all.
        form.groups = {{TargetGroup, true, QStringLiteral("Укажите либо --id ID, либо --all."), {}},
                       {ModeGroup, true, {}, {}}};
        return CommandSyntax{QStringLiteral("backup"), {form}};
    }();
    return syntax;
}

} // namespace velmora::cli
