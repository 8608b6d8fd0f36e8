#include "core/backup/RunFiles.h"

namespace velmora::backup {

QString GetSaveFileName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd-hh_mm"));
}

QString RunFolder(const QString& folderText) {
    const QString folder = folderText.trimmed();
    return folder.endsWith('/') ? folder : folder + '/';
}

RunFiles FilesOfRun(ServiceMode mode, const QString& folder, const QString& prefix,
                    const QString& code, const QString& stamp) {
    const QString name = prefix + code + '_' + stamp;
    RunFiles files;
    switch (mode) {
    case ServiceMode::Zip:
        files.output = folder + name + QStringLiteral(".zip");
        return files;
    case ServiceMode::Dump:
        files.output = folder + name + QStringLiteral(".dt");
        files.log = folder + name + QStringLiteral(".log");
        return files;
    case ServiceMode::SaveConfig:
        files.output = folder + name + QStringLiteral(".cf");
        files.log = folder + name + QStringLiteral(".log");
        return files;
    case ServiceMode::Test:
        break;
    }
    const QString test = folder + QStringLiteral("Test") + code + prefix + '_' + stamp;
    files.output = test + QStringLiteral(".txt");
    files.log = test + QStringLiteral(".log");
    return files;
}

} // namespace velmora::backup
