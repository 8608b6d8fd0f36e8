/*
 * Decides whether an infobase can be dumped, tested or zipped, and packs what the run needs into
 * "key=value" strings. PrepareDump and PrepareZip return at the first check that fails, with a
 * message and no parameters; the stored settings are read only once the checks have passed.
 * ParamValue and ModeFromWord read back what line and ModeWord write, so keys and words have to
 * match on both sides.
 */
#include "core/backup/ServiceDispatch.h"

#include "core/cache/Locks.h"
#include "core/catalogue/InfobaseFolder.h"
#include "core/launch/ConnectionMask.h"
#include "core/params/InfobaseParams.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/Blank.h"
#include "core/settings/ShellFolder.h"

#include <QFileInfo>

namespace velmora::backup {

namespace {

QString withDelimiter(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

// The value is not escaped. ParamValue copes with a "=" inside it because it cuts right after the
// key's own.
QString line(const char* key, const QString& value) {
    return QLatin1String(key) + '=' + value;
}

QString prefixOr(const QString& stored, const char* fallback) {
    const QString prefix = stored.trimmed();
    return settings::IsBlank(prefix) ? QString::fromLatin1(fallback) : prefix;
}

// The folder of a file infobase as a message may show it: a password that follows the folder
// in the connection string stays hidden.
QString shownFolder(const QString& connect) {
    // Masking comes before the folder is cut out, so the text returned is taken from the masked
    // string only.
    return catalogue::GetInfobaseFolder(launch::MaskConnectionSecrets(connect));
}

} // namespace

// CatalogueKind passes these words on to the catalogue, so changing one changes the entries as
// well as the parameters.
QString ModeWord(ServiceMode mode) {
    switch (mode) {
    case ServiceMode::Zip:
        return QStringLiteral("ZIP");
    case ServiceMode::Dump:
        return QStringLiteral("DT");
    case ServiceMode::SaveConfig:
        return QStringLiteral("CF");
    case ServiceMode::Test:
        break;
    }
    return QStringLiteral("TEST");
}

// The comparison is exact and case-sensitive: "zip", an empty word or an unknown one gives Test.
ServiceMode ModeFromWord(const QString& word) {
    if (word == QLatin1String("ZIP"))
        return ServiceMode::Zip;
    if (word == QLatin1String("DT"))
        return ServiceMode::Dump;
    if (word == QLatin1String("CF"))
        return ServiceMode::SaveConfig;
    return ServiceMode::Test;
}

// Codes other than 0 and 1, negative ones included, mean a test.
ServiceMode DumpModeFromCode(int code) {
    return code == 0 ? ServiceMode::Dump : code == 1 ? ServiceMode::SaveConfig : ServiceMode::Test;
}

QString ParamValue(const RunnerParams& params, const QString& key) {
    // With "=" as part of the search text, the key "IB" does not match "IBName=x". For
    // "IBConnect=File=a" the key "IBConnect" gives "File=a". The first match wins, and a missing
    // key looks the same as an empty value.
    const QString start = key + '=';
    for (const QString& l : params)
        if (l.startsWith(start))
            return l.mid(start.size());
    return {};
}

// The infobase's own path comes first, then the program's, then the desktop. The stored path is
// returned untrimmed, the program's trimmed.
QString TargetFolder(const QString& storedPath, const QString& programPath) {
    if (!settings::IsBlank(storedPath))
        return storedPath;
    const QString program = programPath.trimmed();
    if (!settings::IsBlank(program))
        return program;
    return settings::GetSpecialFolder(settings::SpecialFolder::Desktop);
}

// Serves tests as well as both unloads. The lock is checked before the connection, so a locked
// infobase with a blank connection gets the lock message.
Dispatch PrepareDump(ServiceMode mode, const ServiceSource& source, int v8Version,
                     const QString& programBackupPath) {
    Dispatch d;
    if (cache::IsInfobaseLocked(source.id, v8Version)) {
        d.message = QString::fromUtf8(kLockedDumpText);
        return d;
    }
    if (settings::IsBlank(source.connect)) {
        d.message = QString::fromUtf8(kNoDumpText);
        return d;
    }
    // Stays empty for a connection that is not a file one, and then goes out as a bare "IBPath=".
    QString folder;
    if (catalogue::IsFileConnection(source.connect)) {
        folder = catalogue::GetInfobaseFolder(source.connect);
        // The check uses the real folder; only the message goes through the masked form.
        if (!QFileInfo(folder).isDir()) {
            d.message = QString::fromUtf8(kNoDumpFolderText) + shownFolder(source.connect);
            return d;
        }
    }
    const params::InfobaseParams p = params::ReadInfobaseParams(source.id, v8Version);
    // A blank stored value means no password and is not handed to UnprotectPassword.
    const QString stored = p.value(params::PUserPassword).trimmed();
    const QString password =
        settings::IsBlank(stored) ? QString() : params::UnprotectPassword(stored);

    // ParamValue finds entries by key, so their order is free. DestPath gets its closing slash
    // here.
    d.params << line("Mode", ModeWord(mode)) //
             << line("Prefix", prefixOr(p.value(params::PBackupPrefix), "d"))
             << line("v8Version", QString::number(v8Version))
             << line("Title", mode == ServiceMode::Test
                                  ? QStringLiteral("ТЕСТИРОВАНИЕ ИНФОРМАЦИОННОЙ БАЗЫ")
                                  : QStringLiteral("ВЫГРУЗКА ИНФОРМАЦИОННОЙ БАЗЫ"))
             << line("IBName", source.caption) << line("IBPath", folder)
             << line("IBConnect", source.connect)
             << line("DestPath",
                     withDelimiter(TargetFolder(p.value(params::PBackupPath), programBackupPath)))
             << line("UserName", p.value(params::PUserName).trimmed())
             << line("UserPassword", password) << line("ID", source.id);
    return d;
}

// Unlike PrepareDump, this looks at the connection before the lock: a locked infobase without a
// file connection gets kNoZipText.
Dispatch PrepareZip(const ServiceSource& source, int v8Version, const QString& programBackupPath) {
    Dispatch d;
    if (!catalogue::IsFileConnection(source.connect)) {
        d.message = QString::fromUtf8(kNoZipText);
        return d;
    }
    const QString folder = catalogue::GetInfobaseFolder(source.connect);
    if (!QFileInfo(folder).isDir()) {
        d.message = QString::fromUtf8(kNoZipFolderText) + shownFolder(source.connect);
        return d;
    }
    if (cache::IsInfobaseLocked(source.id, v8Version)) {
        d.message = QString::fromUtf8(kLockedZipText);
        return d;
    }
    const params::InfobaseParams p = params::ReadInfobaseParams(source.id, v8Version);
    // IBConnect and ID are left out, so ParamValue returns an empty string for them, just as for
    // the user name and password sent empty. The default prefix is "arc" instead of "d", and
    // DestPath is passed as TargetFolder gives it, with no slash added.
    d.params << line("Mode", ModeWord(ServiceMode::Zip))
             << line("Prefix", prefixOr(p.value(params::PBackupPrefix), "arc"))
             << line("v8Version", QString::number(v8Version))
             << line("Title", QStringLiteral("СОХРАНЕНИЕ ИНФОРМАЦИОННОЙ БАЗЫ"))
             << line("IBName", source.caption) << line("IBPath", folder)
             << line("DestPath", TargetFolder(p.value(params::PBackupPath), programBackupPath))
             << line("UserName", QString()) << line("UserPassword", QString());
    return d;
}

} // namespace velmora::backup
