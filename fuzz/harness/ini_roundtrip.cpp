// The INI reader and writer: any bytes parse without a fault; what is written reads back as the
// same sections, keys and values (the written form is a fixed point); a value stored with
// writeString reads back unchanged; the integer rule never faults; and the file itself goes
// through the reader of the disk and the atomic writer.
#include "support/FuzzSandbox.h"

#include "core/ini/IniFile.h"

using velmora::ini::IniFile;

namespace {

struct Snapshot {
    QStringList sections;
    QList<QStringList> lines;
};

Snapshot snapshot(const IniFile& ini) {
    Snapshot s;
    s.sections = ini.sections();
    for (const QString& name : s.sections)
        s.lines << ini.sectionLines(name);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = velmora::fuzz::inputBytes(data, size);

    IniFile first;
    first.parse(bytes);
    const QByteArray written = first.toBytes();
    FUZZ_EXPECT(written.startsWith("\xEF\xBB\xBF"));

    IniFile second;
    second.parse(written);
    FUZZ_EXPECT(second.toBytes() == written);
    const Snapshot a = snapshot(first), b = snapshot(second);
    FUZZ_EXPECT(a.sections == b.sections && a.lines == b.lines);

    for (const QString& section : first.sections()) {
        for (const QString& key : first.keys(section)) {
            const QString value = first.readString(section, key);
            IniFile::toInteger(value, -1);
            first.readBool(section, key);
        }
    }

    // A value written through the writer reads back exactly, whatever the file held before. Only
    // values the format can hold are tried: one line, no blanks at its ends.
    if (!first.sections().isEmpty()) {
        const QString section = first.sections().constLast();
        const QString value = QString::fromUtf8(bytes.left(64)).simplified();
        first.writeString(section, QStringLiteral("FuzzKey"), value);
        IniFile third;
        third.parse(first.toBytes());
        FUZZ_EXPECT(third.readString(section, QStringLiteral("FuzzKey")) == value);
        first.deleteKey(section, QStringLiteral("FuzzKey"));
        FUZZ_EXPECT(!first.valueExists(section, QStringLiteral("FuzzKey")));
    }

    // The same bytes as a file on disk: read (decoded by byte-order mark), saved atomically when
    // the reader accepted them, and read again to the same content.
    const QString path =
        velmora::fuzz::putFile(QStringLiteral("~/.config/1CVelmora/default.ini"), bytes);
    IniFile onDisk(path);
    if (!onDisk.readFailed()) {
        const QByteArray before = onDisk.toBytes();
        FUZZ_EXPECT(onDisk.save());
        IniFile reread(path);
        FUZZ_EXPECT(!reread.readFailed());
        FUZZ_EXPECT(reread.toBytes() == before);
    } else {
        // A file that could not be read is never written over.
        FUZZ_EXPECT(!onDisk.save());
    }
    return 0;
}
