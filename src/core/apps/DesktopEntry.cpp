/*
 * Reads shortcut files into the program, arguments, folder and texts they hold. Text passes
 * through fixed stages: lines become raw key values, a value is unescaped when it is looked up,
 * Exec is split into words by its quotes, and field codes leave each finished word. The order
 * matters, because every stage expects the output of the one before. A shell link of the system is
 * tried first, and the desktop entry parser runs only when that gives nothing.
 */
#include "core/apps/DesktopEntry.h"

#include "core/io/FileRead.h"
#include "core/launch/PlatformArguments.h"
#include "core/text/TextDecoding.h"
#include "platform/ShellShortcut.h"

#include <QLocale>
#include <QStandardPaths>

#include <map>

namespace velmora::apps {

namespace {

// A desktop entry is a few kilobytes; anything far larger is no shortcut.
constexpr qint64 kMaxEntrySize = 1024 * 1024;

// The escapes of string values: \s \n \t \r \\. Any other backslash stays with its character, so
// the quoting rules of Exec still see it.
QString unescape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has no partner and is kept as a plain character.
        if (c != '\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // Keeping both characters lets splitExec decide later: in quotes, "\$HOME" reaches it
            // unchanged and becomes $HOME there.
            out += c;
            out += next;
            break;
        }
    }
    return out;
}

// The keys to try for a localised value, most specific first, then the plain key.
QStringList localisedKeys(const QString& key, const QString& locale) {
    QString lang = locale;
    QString modifier;
    // The modifier is cut off before the encoding. In "ru_RU.UTF-8@mod" it stands after the dot,
    // so truncating at the dot first would lose it.
    const qsizetype at = lang.indexOf('@');
    if (at >= 0) {
        modifier = lang.mid(at + 1);
        lang.truncate(at);
    }
    const qsizetype dot = lang.indexOf('.');
    if (dot >= 0)
        lang.truncate(dot); // the encoding plays no part in matching
    QString country;
    const qsizetype underscore = lang.indexOf('_');
    if (underscore >= 0) {
        country = lang.mid(underscore + 1);
        lang.truncate(underscore);
    }
    // For key Name and "ru_RU.UTF-8@mod" the list is Name[ru_RU@mod], Name[ru_RU], Name[ru@mod],
    // Name[ru], Name. An empty locale leaves the plain key alone.
    QStringList keys;
    auto add = [&](const QString& suffix) { keys << key + '[' + suffix + ']'; };
    if (!lang.isEmpty()) {
        if (!country.isEmpty() && !modifier.isEmpty())
            add(lang + '_' + country + '@' + modifier);
        if (!country.isEmpty())
            add(lang + '_' + country);
        if (!modifier.isEmpty())
            add(lang + '@' + modifier);
        add(lang);
    }
    keys << key;
    return keys;
}

// Case counts: "%i" is a code, while "%I" is ordinary text.
bool isFieldCode(QChar c) {
    return QStringLiteral("fFuUdDnNickvm").contains(c);
}

// Removes the field codes of one argument and turns "%%" into "%". dropped is set when the
// argument held codes and nothing else.
QString removeFieldCodes(const QString& argument, bool* dropped) {
    // Works on a word that is already split, so "--file=%f" becomes "--file=" and is kept, while a
    // lone "%U" is reported as dropped. An unknown pair such as "%x" and a "%" at the end stay as
    // they are.
    QString out;
    bool hadCode = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument[i];
        if (c == '%' && i + 1 < argument.size()) {
            const QChar next = argument[i + 1];
            // Both signs are consumed at once, so "%%f" yields the text "%f" and its second "%"
            // does not start a code.
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (isFieldCode(next)) {
                hadCode = true;
                ++i;
                continue;
            }
        }
        out += c;
    }
    *dropped = hadCode && out.isEmpty();
    return out;
}

} // namespace

QStringList splitExec(const QString& exec) {
    QStringList words;
    QString current;
    // Kept apart from current, because a word may be open and still empty: the argument "" sets
    // inWord without adding a character and must survive as an empty argument.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() &&
                QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else if (c == '"') {
                // A closing quote ends the quoting but not the word, so a"b c"d is the single word
                // ab cd. When the quote is never closed, the rest of the text belongs to the last
                // word.
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord)
                words << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        words << current;

    // Codes are removed after splitting, so taking one out cannot join or divide arguments. A word
    // that was empty from the start held no code and is kept.
    QStringList result;
    for (const QString& word : words) {
        bool dropped = false;
        const QString argument = removeFieldCodes(word, &dropped);
        if (!dropped)
            result << argument;
    }
    return result;
}

bool parseDesktopEntry(const QString& text, const QString& locale, DesktopEntry* entry) {
    std::map<QString, QString> values; // the group's keys, first occurrence kept
    bool found = false;
    bool inGroup = false;
    for (const QString& raw : text::splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // Any other group header, such as that of an action, switches collecting off, so its
            // Name or Exec cannot mix with those of the main group.
            inGroup = line == QLatin1String("[Desktop Entry]");
            found = found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf('=');
        // Skips lines without "=" as well as those with nothing before it.
        if (eq <= 0)
            continue;
        // Emplace ignores a key that is already there. The value is stored still escaped, so a
        // blank written as \s at either end outlives the trimming.
        values.emplace(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    if (!found)
        return false;

    auto value = [&](const QString& key) {
        const auto it = values.find(key);
        return it == values.end() ? QString() : unescape(it->second);
    };
    // The presence of a key decides, not its content: the first key found is taken even when its
    // value is empty.
    auto localised = [&](const QString& key) {
        for (const QString& k : localisedKeys(key, locale))
            if (values.count(k))
                return value(k);
        return QString();
    };

    DesktopEntry e;
    e.workFolder = value(QStringLiteral("Path"));
    e.icon = value(QStringLiteral("Icon"));
    e.name = localised(QStringLiteral("Name"));
    const QString comment = localised(QStringLiteral("Comment"));
    e.description = comment.trimmed().isEmpty() ? e.name : comment;
    QStringList exec = splitExec(value(QStringLiteral("Exec")));
    if (!exec.isEmpty()) {
        e.program = exec.takeFirst();
        // Only a name without a slash is searched for. When the search finds nothing the bare name
        // remains, so the caller still sees what the entry asked for.
        if (!e.program.contains('/')) {
            const QString found = QStandardPaths::findExecutable(e.program);
            if (!found.isEmpty())
                e.program = found;
        }
        e.arguments = exec;
    }
    *entry = e;
    return true;
}

bool readDesktopEntry(const QString& fileName, DesktopEntry* entry, const QString& locale) {
    const io::FileText file = io::readTextFile(fileName, kMaxEntrySize);
    if (file.status != io::ReadStatus::Read)
        return false;
    return parseDesktopEntry(file.text, locale.isEmpty() ? QLocale::system().name() : locale,
                             entry);
}

QStringList ReadShellLink(const QString& fileName, const QString& locale) {
    platform::ShellShortcut link;
    if (platform::readShellShortcut(fileName, &link))
        return {link.workingFolder, link.target, link.description, link.arguments};
    DesktopEntry entry;
    if (!readDesktopEntry(fileName, &entry, locale))
        return {};
    return {entry.workFolder, entry.program, entry.description,
            launch::JoinPlatformArguments(entry.arguments)};
}

} // namespace velmora::apps
