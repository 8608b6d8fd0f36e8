/*
 * Builds the options that several commands share and reads the generation back from parsed
 * arguments. The makers return plain Option values, which required and inGroup take by value and
 * return changed, so one command can adapt an option without affecting another. A check function
 * receives the words of the value and returns an empty string to accept them or the error text to
 * refuse them.
 */
#include "CommonOptions.h"

#include "core/settings/Blank.h"

namespace velmora::cli {

namespace {

QString idCheck(const QStringList& values) {
    return settings::IsBlank(values.value(0)) ? missingIdText() : QString();
}

QString generationCheck(const QStringList& values) {
    const QString v = values.value(0);
    // The text is compared, not a number, so "083" is refused although it would convert to 83.
    return v == "81" || v == "82" || v == "83"
               ? QString()
               : QStringLiteral("Поколение платформы должно быть 81, 82 или 83.");
}

QString destCheck(const QStringList& values) {
    return settings::IsBlank(values.value(0)) ? QStringLiteral("Не указан каталог сохранения.")
                                              : QString();
}

} // namespace

Option flag(const QString& name, const QString& help) {
    Option o;
    o.name = name;
    o.help = help;
    return o;
}

Option valued(const QString& name, const QString& value, const QString& help,
              const QString& missing, ValueCheck check) {
    Option o;
    o.name = name;
    o.value = value;
    o.help = help;
    o.missing = missing;
    o.check = check;
    return o;
}

Option idOption() {
    return valued(QStringLiteral("--id"), QStringLiteral("ID"),
                  QStringLiteral("идентификатор информационной базы в списке"), {}, idCheck);
}

QString missingIdText() {
    return QStringLiteral("Не указан ID информационной базы.");
}

Option requiredIdOption() {
    // An absent and a blank --id give the same message: the first through this text, the second
    // through idCheck.
    return required(idOption(), missingIdText());
}

Option generationOption() {
    return valued(QStringLiteral("--generation"), QStringLiteral("81|82|83"),
                  QStringLiteral("поколение платформы (по умолчанию 83)"), {}, generationCheck);
}

Option jsonOption(const QString& help) {
    return flag(QStringLiteral("--json"), help);
}

Option destOption() {
    Option o;
    o.name = QStringLiteral("--dest");
    o.value = QStringLiteral("КАТАЛОГ");
    o.help = QStringLiteral("каталог копий");
    o.check = destCheck;
    return o;
}

Option required(Option option, const QString& missing) {
    // The field holds the error text itself, not a yes or no.
    option.required = missing;
    return option;
}

Option inGroup(Option option, int group) {
    option.group = group;
    return option;
}

int generationOf(const ParsedOptions& parsed) {
    // toInt gives 0 for text that is not a number, so this relies on the option's check having
    // admitted only 81, 82 or 83. Without the option, the default "83" becomes 83.
    return parsed.value(QStringLiteral("--generation"), QStringLiteral("83")).toInt();
}

} // namespace velmora::cli
