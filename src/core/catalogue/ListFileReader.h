#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace velmora::catalogue {

// One section of a list file as read into the staging table. The four values are present only
// when the section carried an ID line.
struct ListEntry {
    QString header; // the section's first line as read: "[" + name + "]"
    bool hasValues = false;
    QString connect;
    QString id;
    QString folder;
    QString version;

    // The header trimmed, without its first and last character.
    QString name() const;
    bool isGroup() const { return connect.isEmpty(); }
};

// The staging table: one row per section, in file order.
using StagingTable = std::vector<ListEntry>;

struct ListReadResult {
    bool exists = false; // false: no such file, no entries and no error
    QString error;       // not empty: the file exists but could not be read
    StagingTable entries;
};

// Largest list file the program reads; the platform's own lists are far smaller.
inline constexpr qint64 kMaxListFileSize = 64 * 1024 * 1024;

// Reads a list file into the staging table (a UTF-8 byte-order mark is skipped; CR LF, LF and
// CR end lines; invalid UTF-8 becomes replacement characters).
ListReadResult ReadListFile(const QString& fileName);
// The same for text already decoded.
StagingTable ParseListText(const QString& text);
// The same for a list file's bytes (UTF-8, a byte-order mark skipped).
StagingTable ParseListBytes(QByteArrayView bytes);
// True when an entry with this Version belongs to the generation whose version text is
// generationText ("8.1", "8.2", "8.3"): a blank Version, or one whose first three characters
// equal that text.
bool BelongsToGeneration(const QString& version, const QString& generationText);

} // namespace velmora::catalogue
