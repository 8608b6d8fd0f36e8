#include "ListFileReader.h"

#include "core/io/FileRead.h"
#include "core/settings/Blank.h"

#include <QStringDecoder>

namespace velmora::catalogue {

QString ListEntry::name() const {
    const QStringView trimmed = settings::TrimBlanks(header);
    return trimmed.size() >= 2 ? trimmed.sliced(1, trimmed.size() - 2).toString() : QString();
}

namespace {

// The lines that make the current section's values, as read. A stored line is never empty, so
// an empty slot means that the section had no such line.
struct Slots {
    QString connect, id, folder, version;
    void clearValues() { connect = id = folder = version = QString(); }
};

// Everything after the first "=" of the trimmed line, or the whole trimmed line.
QString slotValue(const QString& line) {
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

// A line of decoded text, or of the file's UTF-8 bytes: only the lines the table keeps are
// decoded (most lines of a list are settings the table has no column for). Line ends are ASCII
// and never part of a UTF-8 sequence, so decoding line by line gives the same text as decoding
// the whole file, invalid sequences included.
QString textOf(QStringView line) {
    return line.toString();
}
QString textOf(QByteArrayView line) {
    // A byte-order mark inside the file is a character like any other: only the file's start
    // drops it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(line);
}
bool startsWith(QStringView line, const char* prefix) {
    return line.startsWith(QLatin1String(prefix));
}
bool startsWith(QByteArrayView line, const char* prefix) {
    return line.startsWith(prefix);
}

template <typename Line> void takeLine(StagingTable& table, Slots& s, Line line) {
    if (startsWith(line, "[")) {
        finishSection(table, s);
        s.clearValues();
        table.emplace_back().header = textOf(line);
        return;
    }
    if (table.empty())
        return; // lines before the first section
    if (startsWith(line, "Connec"))
        s.connect = textOf(line);
    else if (startsWith(line, "Folder"))
        s.folder = textOf(line);
    else if (startsWith(line, "Versio"))
        s.version = textOf(line);
    else if (startsWith(line, "Additi"))
        return; // read by the platform, not by the table
    else if (startsWith(line, "ID"))
        s.id = textOf(line);
}

char16_t codeOf(QChar c) {
    return c.unicode();
}
char16_t codeOf(char c) {
    return static_cast<unsigned char>(c);
}

// Lines end at CR LF, LF or CR.
template <typename View> StagingTable parseLines(View all, qsizetype sections) {
    StagingTable table;
    table.reserve(static_cast<std::size_t>(sections));
    Slots s;
    const qsizetype n = all.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = codeOf(all[i]);
        if (c != u'\r' && c != u'\n')
            continue;
        takeLine(table, s, all.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && codeOf(all[i + 1]) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        takeLine(table, s, all.sliced(start));
    finishSection(table, s);
    return table;
}

} // namespace

StagingTable ParseListText(const QString& text) {
    return parseLines(QStringView(text), 0);
}

StagingTable ParseListBytes(QByteArrayView bytes) {
    // The mark is skipped, and the text decoded as a whole drops one more mark at its start.
    for (int marks = 0; marks < 2 && bytes.startsWith("\xEF\xBB\xBF"); ++marks)
        bytes = bytes.sliced(3);
    // Room for every section at once: a list of thousands of entries is not moved as it grows.
    return parseLines(bytes, bytes.count('[') + 1);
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
    result.entries = ParseListBytes(read.bytes);
    return result;
}

bool BelongsToGeneration(const QString& version, const QString& generationText) {
    return settings::IsBlank(version) || QStringView(version).left(3) == generationText;
}

} // namespace velmora::catalogue
