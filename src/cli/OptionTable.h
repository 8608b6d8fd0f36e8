#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::cli {

// The usage error of a value, empty when the value is good. values holds one word per word of
// the option's value (an absent word as an empty text).
using ValueCheck = QString (*)(const QStringList& values);

// One option of a command, described once: the parser, --help, the usage errors, the completion
// and the manual page's synopsis all come from it.
struct Option {
    QString name;    // "--id"
    QString value;   // the value's words as usage shows them ("ID", "ДЕНЬ ЧЧ:ММ",
                     // "81|82|83": a choice offered by completion); empty for a flag
    QString help;    // one line, Russian
    QString missing; // usage error when the value is absent; empty: check("")
    ValueCheck check = nullptr; // what the value must look like; nullptr: any text
    QString required;           // usage error when the option is absent; empty: optional
    int group = 0;              // options of one group above 0 are alternatives: "(a | b)"
    QString refused;            // recognised only to be refused with this text; never documented

    bool isFlag() const { return value.isEmpty(); }
    bool documented() const { return refused.isEmpty(); }
    int valueWords() const;
    QStringList choices() const; // the listed values of "81|82|83"; empty for free text
};

// Alternatives among the options: at most one of them, and one when required. An empty text
// leaves that check to the command (when its message depends on other options).
struct OptionGroup {
    int id = 0;
    bool required = false;
    QString conflict;
    QString missing;
};

// One way to call a command: its action word (if any), options and free words.
struct OptionForm {
    QString action;          // "show"; empty when the command has none
    QVector<Option> options; // in the order usage lists them
    QVector<OptionGroup> groups;
    QString operands; // usage of the free words ("[КЛЮЧ=ЗНАЧЕНИЕ ...]")
    bool (*isOperand)(const QString&) = nullptr; // which words are free words; nullptr: none
    QString unknown = QStringLiteral("Неизвестный параметр: %1");

    const Option* find(const QString& name) const;
    QString usage() const; // action, options and free words as one usage line
};

// A command's whole syntax: its word and its forms (one, or one per action word).
struct CommandSyntax {
    QString name;
    QVector<OptionForm> forms;

    const OptionForm* form(const QString& action) const;
    QString synopsis() const;           // one line after "velmora NAME" for --help and the manual
    QStringList usages() const;         // "velmora NAME ..." per form, for usage errors
    QVector<Option> documented() const; // every documented option once, in usage order
};

// The options found on a command line.
class ParsedOptions {
public:
    bool has(const QString& name) const { return given_.contains(name); }
    // The value's first word (or all words) of the last time the option was given.
    QString value(const QString& name, const QString& fallback = {}) const;
    QStringList values(const QString& name) const;
    // How many different options of the group were given.
    int countInGroup(const OptionForm& form, int group) const;
    QStringList operands;

private:
    friend int parseOptions(const CommandSyntax&, const OptionForm&, const QStringList&,
                            ParsedOptions*);
    QStringList given_;
    QVector<QStringList> values_;
};

// Parses args against the form: "--name value", "--name=value" and flags in any order. An
// argument that starts with "--" is never taken as a value. Returns -1 on success, else prints
// the usage error and returns its exit code (2).
int parseOptions(const CommandSyntax& syntax, const OptionForm& form, const QStringList& args,
                 ParsedOptions* parsed);

// Prints text and the command's usage to stderr; returns the exit code of a usage error (2).
int usageError(const CommandSyntax& syntax, const QString& text);

} // namespace velmora::cli
