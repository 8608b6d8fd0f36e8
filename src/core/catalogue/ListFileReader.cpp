#include "ListFileReader.h"

#include "core/io/FileRead.h"
#include "core/settings/Blank.h"
#include "core/text/TextDecoding.h"

namespace velmora::catalogue {

QString ListEntry::name() const {
    const QStringView trimmed = settings::TrimBlanks(header);
    return trimmed.size() >= 2 ? trimmed.sliced(1, trimmed.size() - 2).toString() : QString();
}

namespace {

// The slots that collect the lines of the current section. A stored line is never empty, so an
// empty slot means that the section had no such line.
struct Slots {
    QStringView connect, id, folder, version, additional;
    void clearValues() { connect = id = folder = version = {}; }
};

// Everything after the first "=" of the trimmed line, or the whole trimmed line.
QString slotValue(QStringView line) {
    const QStringView trimmed = settings::TrimBlanks(line);
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    return (eq < 0 ? trimmed : trimmed.sliced(eq + 1)).toString();
}

void finishSection(StagingTable& table, const Slots& s) {
    if (table.empty() || s.id.isEmpty())
        return;
    ListEntry& row = table.back();
    row.hasValues = true;
    row.connect = slotValue(s.connect);
    row.id = slotValue(s.id);
    row.folder = slotValue(s.folder);
    row.version = slotValue(s.version);
}

void takeLine(StagingTable& table, Slots& s, QStringView line) {
    if (line.startsWith(QLatin1Char('['))) {
        finishSection(table, s);
        s.clearValues();
        table.emplace_back().header = line.toString();
        return;
    }
    if (table.empty())
        return; // lines before the first section
    if (line.startsWith(QLatin1String("Connec")))
        s.connect = line;
    else if (line.startsWith(QLatin1String("Folder")))
        s.folder = line;
    else if (line.startsWith(QLatin1String("Versio")))
        s.version = line;
    else if (line.startsWith(QLatin1String("Additi")))
        s.additional = line;
    else if (line.startsWith(QLatin1String("ID")))
        s.id = line;
}

} // namespace

StagingTable ParseListText(const QString& text) {
    StagingTable table;
    Slots s;
    const QStringView all(text);
    const qsizetype n = all.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        takeLine(table, s, all.sliced(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && all[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        takeLine(table, s, all.sliced(start));
    finishSection(table, s);
    return table;
}

ListReadResult ReadListFile(const QString& fileName) {
    ListReadResult result;
    if (fileName.isEmpty())
        return result;
    // The one reader refuses a folder, a named pipe or a runaway file on the open descriptor, so
    // nothing swapped in between a check and the open can make the fill wait.
    const io::FileBytes read = io::readFile(fileName, kMaxListFileSize);
    if (read.status == io::ReadStatus::Missing)
        return result;
    result.exists = true;
    if (read.status != io::ReadStatus::Read) {
        result.error = read.error;
        return result;
    }
    result.entries = ParseListText(text::decodeUtf8(read.bytes));
    return result;
}

bool BelongsToGeneration(const QString& version, const QString& generationText) {
    return settings::IsBlank(version) || QStringView(version).left(3) == generationText;
}

} // namespace velmora::catalogue
