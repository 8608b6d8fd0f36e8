#pragma once

#include "core/catalogue/ListFiles.h"

#include <QString>

namespace velmora::catalogue {

// The settings file with the given index in the program's settings folder
// ($XDG_CONFIG_HOME/1CVelmora/): 81, 82, 83 the per-infobase files "ibases8x.ini", any other
// index "default.ini".
QString CatalogueSettingsFile(int index);

// What a tree fill needs of the program settings ("default.ini").
struct CatalogueSettings {
    AlternativeLists lists;      // [IBases] Check8x / v8x
    bool showDelConfigs = false; // [Default] ShowDelConfigs
};

CatalogueSettings ReadCatalogueSettings();

} // namespace velmora::catalogue
