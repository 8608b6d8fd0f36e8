/*
 * Collects sections in memory through chained calls and turns them into file text only when asked.
 * infobase() and group() append a section, and the calls that describe a section change the last
 * one appended, so their place in the chain decides what they apply to. bytes() and
 * settingsBytes() render the same sections as two separate texts, and write() stores both.
 * Rendering changes nothing, so one builder can be written several times.
 */
#include "CatalogueBuilder.h"

#include "Sandbox.h"

namespace velmora::test {

QString listFilePath(const Sandbox& box, Generation generation) {
    return box.path(generation == Generation::V81 ? "~/.1C/1cv81/ibases.v8i"
                                                  : "~/.1C/1cestart/ibases.v8i");
}

QString infobaseSettingsPath(const Sandbox& box, Generation generation) {
    const char* number = generation == Generation::V81   ? "81"
                         : generation == Generation::V82 ? "82"
                                                         : "83";
    return box.settingsFolder() + "ibases" + number + ".ini";
}

// The reference points into sections_, so use it before another section is appended. Without a
// section the program aborts here, as last() needs a non-empty list.
CatalogueBuilder::Section& CatalogueBuilder::current() {
    if (sections_.isEmpty())
        qFatal("CatalogueBuilder: infobase() or group() must come first");
    return sections_.last();
}

CatalogueBuilder& CatalogueBuilder::infobase(const QString& name, const QString& id) {
    Section s;
    s.name = name;
    s.id = id;
    sections_ << s;
    return *this;
}

CatalogueBuilder& CatalogueBuilder::group(const QString& name, const QString& id) {
    return infobase(name, id).connect(QString());
}

CatalogueBuilder& CatalogueBuilder::file(const QString& folder) {
    return connect("File=\"" + folder + "\";");
}

CatalogueBuilder& CatalogueBuilder::server(const QString& server, const QString& ref) {
    return connect("Srvr=\"" + server + "\";Ref=\"" + ref + "\";");
}

// file(), server() and group() all end here, so a later call on the same section replaces the
// earlier connection.
CatalogueBuilder& CatalogueBuilder::connect(const QString& text) {
    current().hasConnect = true;
    current().connect = text;
    return *this;
}

CatalogueBuilder& CatalogueBuilder::folder(const QString& folder) {
    current().folder = folder;
    return *this;
}

CatalogueBuilder& CatalogueBuilder::line(const QString& key, const QString& value) {
    current().lines.append({key, value});
    return *this;
}

CatalogueBuilder& CatalogueBuilder::setting(const QString& key, const QString& value) {
    current().settings.append({key, value});
    return *this;
}

CatalogueBuilder& CatalogueBuilder::bom(bool on) {
    bom_ = on;
    return *this;
}

CatalogueBuilder& CatalogueBuilder::lf(bool on) {
    lf_ = on;
    return *this;
}

QByteArray CatalogueBuilder::bytes() const {
    const QString eol = lf_ ? "\n" : "\r\n";
    QString text;
    for (const Section& s : sections_) {
        text += '[' + s.name + ']' + eol;
        // The flag decides, not the text: a group has empty text and still gets its "Connect="
        // line.
        if (s.hasConnect)
            text += "Connect=" + s.connect + eol;
        text += "ID=" + s.id + eol;
        text += "Folder=" + s.folder + eol;
        for (const auto& [key, value] : s.lines)
            text += key + '=' + value + eol;
    }
    return (bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

QByteArray CatalogueBuilder::settingsBytes() const {
    QString text;
    for (const Section& s : sections_) {
        if (s.settings.isEmpty())
            continue;
        // The section is named by ID here, by name in the list file. lf() and bom() do not affect
        // this text.
        text += '[' + s.id + "]\r\n";
        for (const auto& [key, value] : s.settings)
            text += key + '=' + value + "\r\n";
    }
    if (text.isEmpty())
        return {};
    return "\xEF\xBB\xBF" + text.toUtf8();
}

QString CatalogueBuilder::write(const Sandbox& box, Generation generation) const {
    const QByteArray settings = settingsBytes();
    // Without settings, a settings file from an earlier write stays as it is. V82 settings go to
    // ibases82.ini, although its list shares a path with V83.
    if (!settings.isEmpty())
        box.writeFile(infobaseSettingsPath(box, generation), settings);
    return box.writeFile(listFilePath(box, generation), bytes());
}

QString CatalogueBuilder::writeTo(const Sandbox& box, const QString& relative) const {
    return box.writeFile(relative, bytes());
}

} // namespace velmora::test
