/*
 * Builds the chooser's rows from the lines of a key file and switches one key on or off in a
 * launch-key line. Reading stands apart from parsing: ReadLaunchKeyLines fetches the lines, and
 * ParseLaunchKeys works on whatever lines it is given. ToggleLaunchKey decides with a
 * case-sensitive search and removes with a case-insensitive one, both through wordPositions.
 */
#include "core/launch/LaunchKeys.h"

#include "core/io/FileRead.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"
#include "core/text/TextDecoding.h"

namespace velmora::launch {

namespace {

bool isSeparator(const QString& text, qsizetype pos) {
    return pos < 0 || pos >= text.size() || text[pos].isSpace();
}

// Positions where key stands as a whole word: separated by white space or the line's ends.
QVector<qsizetype> wordPositions(const QString& line, const QString& key, Qt::CaseSensitivity cs) {
    QVector<qsizetype> found;
    for (qsizetype pos = line.indexOf(key, 0, cs); pos >= 0; pos = line.indexOf(key, pos + 1, cs)) {
        if (isSeparator(line, pos - 1) && isSeparator(line, pos + key.size()))
            found << pos;
    }
    return found;
}

} // namespace

QVector<LaunchKey> ParseLaunchKeys(const QStringList& lines) {
    QVector<LaunchKey> keys;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (line.isEmpty() || eq < 0 || line.startsWith('['))
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        // The description keeps its blanks: "UC = code" gives "/UC" and " code".
        keys.append({"/" + key, line.mid(eq + 1)});
    }
    return keys;
}

QStringList ReadLaunchKeyLines() {
    const io::FileText file = io::readTextFile(settings::GetSettingsFile(1));
    return text::splitLines(file.text);
}

QString ToggleLaunchKey(const QString& line, const QString& key) {
    QString text = line.trimmed();
    if (settings::IsBlank(text))
        return key;
    // With only "/uc" in the line, toggling "/UC" gives "/uc /UC"; the next toggle removes both.
    if (wordPositions(text, key, Qt::CaseSensitive).isEmpty())
        return text + " " + key;
    const QVector<qsizetype> all = wordPositions(text, key, Qt::CaseInsensitive);
    // Going from the last hit to the first keeps the earlier positions valid: "/UC /x /uc" loses
    // its end, then its start, leaving "/x".
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        // One blank next to the key goes with it, so the words left keep single blanks.
        qsizetype start = *it;
        qsizetype length = key.size();
        if (start + length < text.size() && text[start + length] == ' ')
            ++length;
        else if (start > 0 && text[start - 1] == ' ')
            --start, ++length;
        text.remove(start, length);
    }
    return text.trimmed();
}

} // namespace velmora::launch
