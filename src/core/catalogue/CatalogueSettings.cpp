#include "CatalogueSettings.h"

#include "core/ini/IniFile.h"

#include <QDir>

namespace velmora::catalogue {

QString CatalogueSettingsFile(int index) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = config + QStringLiteral("/1CVelmora/");
    if (index == 81 || index == 82 || index == 83)
        return folder + QStringLiteral("ibases%1.ini").arg(index);
    return folder + QStringLiteral("default.ini");
}

CatalogueSettings ReadCatalogueSettings() {
    const ini::IniFile settings(CatalogueSettingsFile(9));
    CatalogueSettings result;
    result.lists = ReadAlternativeLists(settings);
    result.showDelConfigs =
        settings.readBool(QStringLiteral("Default"), QStringLiteral("ShowDelConfigs"));
    return result;
}

} // namespace velmora::catalogue
