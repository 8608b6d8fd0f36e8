#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::ini {

// An INI file held in memory and written whole, the format of every settings file:
// UTF-8 with a byte-order mark, CR LF line ends, case-insensitive sections and keys, the key
// split from the value at the first "=", values trimmed, booleans as "1"/"0".
//
// A missing file reads as empty. A file that exists but cannot be read (no permission, an I/O
// error, a folder or named pipe in its place, bytes that are no UTF-8 or UTF-16 text) also reads
// as empty, but the failure is kept: readError() tells it, and save() then refuses to write, so
// the values stored in that file are never replaced by defaults. Writing goes through a temporary
// file that is renamed over the old one, so a failed write leaves the previous file intact and is
// reported by save().
class IniFile {
public:
    IniFile() = default;
    // Loads the file at once when it exists.
    explicit IniFile(const QString& fileName);

    QString fileName() const { return fileName_; }
    void setFileName(const QString& fileName) {
        fileName_ = fileName;
        readError_.clear();
    }

    // Drops the content held in memory and reads the file again (decoded by its byte-order mark).
    void reload();
    // Why the last reload could not read the file; empty when it was read or is missing.
    QString readError() const { return readError_; }
    bool readFailed() const { return !readError_.isEmpty(); }
    // Replaces the content held in memory by the parsed bytes (UTF-8, byte-order mark skipped,
    // invalid sequences replaced, any line end accepted).
    void parse(const QByteArray& bytes);
    // The content as it is written: mark, each section with its lines, one empty line after each.
    QByteArray toBytes() const;
    // Writes the content atomically. On failure returns false and, when given, fills error. Refuses
    // while the file could not be read (readFailed()).
    bool save(QString* error = nullptr) const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    // Keys of a section in file order.
    QStringList keys(const QString& section) const;
    // The section's lines in file order as they are written ("key=value", or the bare line).
    QStringList sectionLines(const QString& section) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);
    void clear() { sections_.clear(); }

    // The integer rule of the format: decimal, or hexadecimal after "0x"/"0X" when the text is
    // longer than two characters; anything else gives def.
    static int toInteger(const QString& text, int def);

private:
    struct Line {
        QString key;   // empty for a line without "="
        QString value; // for a line without "=", the whole line
        bool isKey = false;
    };
    struct Section {
        QString name;
        QVector<Line> lines;
    };

    void parseText(const QString& text);
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Line* findLine(const Section& s, const QString& key);

    QString fileName_;
    QString readError_;
    QVector<Section> sections_;
};

// Parses the integer rule on its own, for callers that read values by other means.
inline int iniInteger(const QString& text, int def) {
    return IniFile::toInteger(text, def);
}

} // namespace velmora::ini
