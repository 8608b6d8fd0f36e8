/*
 * Holds an INI file as an ordered list of sections, each an ordered list of lines, so saving keeps
 * the order and the lines without "=". Loading runs from reload() to parseText(); reads and writes
 * find their place through findSection() and a key comparison, both ignoring case. Writes change
 * memory only, until save() turns the content into bytes. A read error noted by reload() blocks
 * save() until another reload succeeds or a file name is set.
 */
#include "IniFile.h"

#include "core/io/AtomicFile.h"
#include "core/io/FileRead.h"
#include "core/text/TextDecoding.h"

namespace velmora::ini {

IniFile::IniFile(const QString& fileName)
    : fileName_(fileName) {
    reload();
}

void IniFile::reload() {
    sections_.clear();
    readError_.clear();
    if (fileName_.isEmpty())
        return;
    const io::FileText file = io::readTextFile(fileName_);
    // A missing file takes the other branch with empty text: no sections and no error, so save()
    // may create it.
    if (file.status == io::ReadStatus::Unreadable)
        readError_ = file.error;
    else
        parseText(file.text);
}

void IniFile::parse(const QByteArray& bytes) {
    parseText(text::decodeUtf8(bytes));
}

void IniFile::parseText(const QString& text) {
    sections_.clear();
    const QStringList lines = text::splitLines(text);
    Section* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Blank lines and lines starting with ";" are not stored, so toBytes() does not write them
        // back.
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']') && line.size() >= 2) {
            sections_.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            // Points into sections_, whose elements may move when it grows, so it is set again
            // after each push_back.
            current = &sections_.last();
            continue;
        }
        if (!current)
            continue; // lines before the first section are not part of any section
        // Only the first "=" splits: " Path = a=b " gives the key "Path" and the value "a=b".
        // "Path=" is still a key, with an empty value.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            current->lines.push_back({{}, line, false});
        else
            current->lines.push_back({line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true});
    }
}

// A section A holding x=1 becomes "[A]", "x=1" and an empty line, each ended by CR LF, after the
// byte-order mark.
QByteArray IniFile::toBytes() const {
    QString out;
    for (const Section& s : sections_) {
        out += '[' + s.name + "]\r\n";
        for (const Line& l : s.lines)
            out += (l.isKey ? l.key + '=' + l.value : l.value) + "\r\n";
        out += "\r\n";
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

bool IniFile::save(QString* error) const {
    // Checked before anything is written: the content in memory is not what the unreadable file
    // holds, and writing it would destroy the stored values.
    if (readFailed()) {
        if (error)
            *error = readError_ +
                     QStringLiteral(" Файл не перезаписан, чтобы не потерять сохранённые в нём "
                                    "значения.");
        return false;
    }
    QString reason;
    if (io::writeFileAtomically(fileName_, toBytes(), &reason))
        return true;
    if (error)
        *error = QStringLiteral("Не удалось записать файл %1: %2.").arg(fileName_, reason);
    return false;
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    // The first match wins. A repeated section stays in the list and is written back, but lookups
    // do not reach it.
    for (const Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is allowed because this object is not const.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findLine(const Section& s, const QString& key) {
    for (const Line& l : s.lines)
        if (l.isKey && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Section* s = findSection(section);
    const Line* l = s ? findLine(*s, key) : nullptr;
    return l ? l->value : def;
}

int IniFile::toInteger(const QString& text, int def) {
    const QString t = text.trimmed();
    bool ok = false;
    if (t.size() > 2 && (t.startsWith("0x") || t.startsWith("0X"))) {
        // Parsed as unsigned so that all 32 bits fit: "0xFFFFFFFF" gives -1. A longer number such
        // as "0x1FFFFFFFF" overflows and gives def.
        const uint v = t.mid(2).toUInt(&ok, 16);
        return ok ? static_cast<int>(v) : def;
    }
    const int v = t.toInt(&ok, 10);
    return ok ? v : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const Section* s = findSection(section);
    const Line* l = s ? findLine(*s, key) : nullptr;
    return l ? toInteger(l->value, def) : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    // Any nonzero number is true, "-1" included; a value that is no number, such as "yes", gives
    // def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back({section, {}});
        // Taken after the push_back, since growing the list may move the sections.
        s = &sections_.last();
    }
    for (Line& l : s->lines) {
        if (l.isKey && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            // Only the value changes, so the line keeps its position and the stored spelling of
            // its key.
            l.value = value;
            return;
        }
    }
    s->lines.push_back({key, value, true});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    return s && findLine(*s, key);
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            if (l.isKey)
                names << l.key;
    return names;
}

QStringList IniFile::sectionLines(const QString& section) const {
    QStringList lines;
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            lines << (l.isKey ? l.key + '=' + l.value : l.value);
    return lines;
}

void IniFile::eraseSection(const QString& section) {
    sections_.removeIf(
        [&](const Section& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    // Removes all lines with this key in the section found; a duplicate left behind would become
    // the value that readString() returns.
    if (Section* s = findSection(section))
        s->lines.removeIf(
            [&](const Line& l) { return l.isKey && l.key.compare(key, Qt::CaseInsensitive) == 0; });
}

} // namespace velmora::ini
