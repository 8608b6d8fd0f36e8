/*
 * Parses command lines against option tables and builds the usage text from the same tables.
 * parseOptions walks the arguments once, looks each name up in the form and appends what it finds
 * to two parallel lists in ParsedOptions. Rules on groups and required options wait until that
 * walk ends, because they depend on what was not given. Failures go through usageError, which
 * prints the message above usage lines built from the command's forms. A failed parse leaves
 * ParsedOptions partly filled, so read it only after a result of -1.
 */
#include "OptionTable.h"

#include "Command.h"

namespace velmora::cli {

int Option::valueWords() const {
    // "ДЕНЬ ЧЧ:ММ" gives 2, "ID" gives 1. Flags are handled first because splitting an empty
    // string still yields one element.
    return isFlag() ? 0 : int(value.split(QLatin1Char(' ')).size());
}

QStringList Option::choices() const {
    // Without the test, split would return "ID" itself as the only choice.
    return value.contains(QLatin1Char('|')) ? value.split(QLatin1Char('|')) : QStringList();
}

const Option* OptionForm::find(const QString& name) const {
    for (const Option& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

namespace {

QString optionUsage(const Option& o) {
    return o.isFlag() ? o.name : o.name + QLatin1Char(' ') + o.value;
}

const OptionGroup* groupOf(const OptionForm& form, int id) {
    for (const OptionGroup& g : form.groups)
        if (g.id == id)
            return &g;
    return nullptr;
}

} // namespace

QString OptionForm::usage() const {
    QStringList words;
    if (!action.isEmpty())
        words << action;
    for (int i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        if (!o.documented())
            continue;
        // Only the previous option is compared, so a group split up in the table would be written
        // twice.
        if (o.group > 0) {
            // A group's options stand together in the table; the first one writes them all.
            if (i > 0 && options[i - 1].group == o.group)
                continue;
            QStringList alternatives;
            for (int j = i; j < options.size() && options[j].group == o.group; ++j)
                if (options[j].documented())
                    alternatives << optionUsage(options[j]);
            // A group number without an OptionGroup entry counts as optional and gets square
            // brackets.
            const OptionGroup* g = groupOf(*this, o.group);
            const bool required = g && g->required;
            words << (required ? QStringLiteral("(%1)") : QStringLiteral("[%1]"))
                         .arg(alternatives.join(QStringLiteral(" | ")));
            continue;
        }
        // The error text doubles as the marker: an option with a text in required is shown bare,
        // the others in brackets.
        words << (o.required.isEmpty() ? QStringLiteral("[%1]").arg(optionUsage(o))
                                       : optionUsage(o));
    }
    if (!operands.isEmpty())
        words << operands;
    return words.join(QLatin1Char(' '));
}

const OptionForm* CommandSyntax::form(const QString& action) const {
    for (const OptionForm& f : forms)
        if (f.action == action)
            return &f;
    return nullptr;
}

QString CommandSyntax::synopsis() const {
    if (forms.size() == 1)
        return forms.first().usage();
    QStringList alternatives;
    for (const OptionForm& f : forms)
        alternatives << f.usage();
    return QStringLiteral("(%1)").arg(alternatives.join(QStringLiteral(" | ")));
}

QStringList CommandSyntax::usages() const {
    QStringList lines;
    for (const OptionForm& f : forms)
        lines << QStringLiteral("velmora %1 %2").arg(name, f.usage()).trimmed();
    return lines;
}

QVector<Option> CommandSyntax::documented() const {
    QVector<Option> list;
    // The first form wins for a shared name: of the two --json options of params, the one from
    // show is kept.
    QStringList seen;
    for (const OptionForm& f : forms)
        for (const Option& o : f.options)
            if (o.documented() && !seen.contains(o.name)) {
                seen << o.name;
                list << o;
            }
    return list;
}

QString ParsedOptions::value(const QString& name, const QString& fallback) const {
    const QStringList v = values(name);
    return v.isEmpty() ? fallback : v.first();
}

QStringList ParsedOptions::values(const QString& name) const {
    // The last occurrence wins: "--id A --id B" reads as B. The index is valid in values_ because
    // both lists grow together.
    const int i = int(given_.lastIndexOf(name));
    return i < 0 ? QStringList() : values_[i];
}

int ParsedOptions::countInGroup(const OptionForm& form, int group) const {
    int count = 0;
    for (const Option& o : form.options)
        if (o.group == group && has(o.name))
            ++count;
    return count;
}

int usageError(const CommandSyntax& syntax, const QString& text) {
    const QStringList lines = syntax.usages();
    QString usage = lines.size() == 1 ? QStringLiteral("Использование: ") + lines.first() + '\n'
                                      : QStringLiteral("Использование:\n");
    if (lines.size() > 1)
        for (const QString& line : lines)
            usage += QStringLiteral("  ") + line + '\n';
    printErr(text + '\n' + usage);
    return 2;
}

int parseOptions(const CommandSyntax& syntax, const OptionForm& form, const QStringList& args,
                 ParsedOptions* parsed) {
    const auto isOptionName = [](const QString& word) {
        return word.startsWith(QLatin1String("--"));
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!isOptionName(arg)) {
            if (form.isOperand && form.isOperand(arg)) {
                parsed->operands << arg;
                continue;
            }
            return usageError(syntax, form.unknown.arg(arg));
        }
        // Only the first "=" separates: "--html=a=b" is the name --html with the value "a=b".
        const int equals = int(arg.indexOf(QLatin1Char('=')));
        const QString name = equals < 0 ? arg : arg.left(equals);
        const Option* o = form.find(name);
        if (!o || (o->isFlag() && equals >= 0))
            return usageError(syntax, form.unknown.arg(arg));
        // Tested before any value is read, so the refusal is the same with or without one.
        if (!o->refused.isEmpty())
            return usageError(syntax, o->refused);
        QStringList values;
        bool absent = false;
        if (equals >= 0)
            values << arg.mid(equals + 1);
        // "--name=value" supplies just the first word; further words come from the following
        // arguments.
        while (values.size() < o->valueWords()) {
            // An option name is never a value: "--id --dry-run" lacks its ID.
            if (i + 1 < args.size() && !isOptionName(args[i + 1])) {
                values << args[++i];
            } else {
                // Padding keeps the list at valueWords() entries, so a check may index each word.
                values << QString();
                absent = true;
            }
        }
        if (absent && !o->missing.isEmpty())
            return usageError(syntax, o->missing);
        if (o->check)
            if (const QString wrong = o->check(values); !wrong.isEmpty())
                return usageError(syntax, wrong);
        // A flag appends an empty list here, which keeps the two lists aligned.
        parsed->given_ << o->name;
        parsed->values_ << values;
    }
    for (const OptionGroup& g : form.groups) {
        const int count = parsed->countInGroup(form, g.id);
        if (count > 1 && !g.conflict.isEmpty())
            return usageError(syntax, g.conflict);
        if (count == 0 && g.required && !g.missing.isEmpty())
            return usageError(syntax, g.missing);
    }
    // Runs after the groups, so a conflict is reported before a missing required option.
    for (const Option& o : form.options)
        if (!o.required.isEmpty() && !parsed->has(o.name))
            return usageError(syntax, o.required);
    return -1;
}

} // namespace velmora::cli
