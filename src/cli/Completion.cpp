/*
 * Works out what the shell can offer next from the words already typed. The first word selects a
 * command, an action word selects one of its forms if it has several, and formWords then replays
 * the remaining words to see whether an option name or a value is due.
 */
#include "Completion.h"

#include "Command.h"

namespace velmora::cli {

QStringList windowSwitches() {
    return {QStringLiteral("-Edit"), QStringLiteral("-NoEdit"), QStringLiteral("-NoLog")};
}

namespace {

QStringList optionNames(const OptionForm& form) {
    QStringList names;
    for (const Option& o : form.options)
        if (o.documented())
            names << o.name;
    return names;
}

QStringList formWords(const OptionForm& form, const QStringList& typed) {
    // Whether the word being typed is a value: the last option with a value still lacks words.
    const Option* pending = nullptr;
    int wordOfValue = 0;
    for (const QString& word : typed) {
        if (pending) {
            // With a value of two words, the first typed word makes the count 1 and the option
            // stays pending; the second makes it 2 and releases it.
            if (++wordOfValue < pending->valueWords())
                continue;
            pending = nullptr;
            continue;
        }
        const Option* o = form.find(word);
        if (o && o->documented() && !o->isFlag()) {
            pending = o;
            wordOfValue = 0;
        }
    }
    if (!pending)
        return optionNames(form);
    // For "81|82|83" at word 0 this offers 81, 82 and 83; for "ID", which has no bar, it offers
    // nothing.
    const QString valueWord = pending->value.split(QLatin1Char(' ')).value(wordOfValue);
    return valueWord.contains(QLatin1Char('|')) ? valueWord.split(QLatin1Char('|')) : QStringList();
}

} // namespace

QStringList completionWords(const QStringList& typed) {
    if (typed.isEmpty()) {
        QStringList words;
        for (const Command& c : commands())
            words << c.name();
        return words << QStringLiteral("--help") << QStringLiteral("--version") << windowSwitches();
    }
    if (typed.first().startsWith(QLatin1Char('-')))
        return windowSwitches();
    for (const Command& c : commands()) {
        if (c.name() != typed.first())
            continue;
        const CommandSyntax& syntax = c.syntax();
        // An empty action in the first form marks a command without action words. first() needs at
        // least one form in each syntax.
        if (syntax.forms.first().action.isEmpty())
            return formWords(syntax.forms.first(), typed.mid(1));
        if (typed.size() == 1) {
            QStringList actions;
            for (const OptionForm& f : syntax.forms)
                actions << f.action;
            return actions;
        }
        const OptionForm* form = syntax.form(typed[1]);
        return form ? formWords(*form, typed.mid(2)) : QStringList();
    }
    return {};
}

} // namespace velmora::cli
