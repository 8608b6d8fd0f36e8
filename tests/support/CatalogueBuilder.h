#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <utility>

namespace velmora::test {

class Sandbox;

// The platform generations whose list a test writes. 8.2 and 8.3 share one list file.
enum class Generation { V81, V82, V83 };

// Where the platform keeps the list file of a generation in the sandbox's home folder.
QString listFilePath(const Sandbox& box, Generation generation);
// The program's per-infobase settings file of a generation ("ibases83.ini" and so on).
QString infobaseSettingsPath(const Sandbox& box, Generation generation);

// Builds the text of an infobase list file ("ibases.v8i") section by section, the way the
// platform writes it: the name in brackets, then Connect, ID, Folder and any further lines in
// the order given; CR LF line ends unless lf() is asked for, no byte-order mark unless bom() is.
//
//   CatalogueBuilder()
//       .group("Отдел", "g")
//       .infobase("Бухгалтерия", id).file(base).folder("/Отдел").line("Version", "8.3")
//       .write(box, Generation::V83);
//
// Settings given with setting() go into the program's per-infobase settings file of the
// generation written to, as the program writes it (byte-order mark, CR LF).
class CatalogueBuilder {
public:
    // Starts a section. Folder is "/" until folder() says otherwise; there is no Connect line
    // until one of the connection calls below.
    CatalogueBuilder& infobase(const QString& name, const QString& id);
    // A group: a section with an empty Connect line.
    CatalogueBuilder& group(const QString& name, const QString& id);

    // Connect=File="<folder>";
    CatalogueBuilder& file(const QString& folder);
    // Connect=Srvr="<server>";Ref="<ref>";
    CatalogueBuilder& server(const QString& server, const QString& ref);
    // Connect=<text> as it stands.
    CatalogueBuilder& connect(const QString& text);
    CatalogueBuilder& folder(const QString& folder);
    // A further key=value line of the section (Version, ...).
    CatalogueBuilder& line(const QString& key, const QString& value);
    // A value for the per-infobase settings file, in the section named by the infobase's ID.
    CatalogueBuilder& setting(const QString& key, const QString& value);

    CatalogueBuilder& bom(bool on = true);
    CatalogueBuilder& lf(bool on = true);

    // The list file's bytes.
    QByteArray bytes() const;
    // The per-infobase settings file's bytes (empty when no setting was given).
    QByteArray settingsBytes() const;

    // Writes the list where the platform keeps it for the generation (and the settings, if any,
    // into the generation's settings file) and returns the list's path.
    QString write(const Sandbox& box, Generation generation) const;
    // Writes the list to a path below the sandbox (Sandbox::writeFile rules) and returns it.
    QString writeTo(const Sandbox& box, const QString& relative) const;

private:
    struct Section {
        QString name;
        QString id;
        bool hasConnect = false;
        QString connect;
        QString folder = "/";
        QVector<std::pair<QString, QString>> lines;
        QVector<std::pair<QString, QString>> settings;
    };
    Section& current();

    QVector<Section> sections_;
    bool bom_ = false;
    bool lf_ = false;
};

} // namespace velmora::test
