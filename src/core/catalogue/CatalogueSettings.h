#pragma once

#include "core/catalogue/ListFiles.h"

namespace velmora::settings {
struct ProgramSettings;
}

namespace velmora::catalogue {

// What a tree fill needs of the program settings.
struct CatalogueSettings {
    AlternativeLists lists;      // [IBases] Check8x / v8x
    bool showDelConfigs = false; // [Default] ShowDelConfigs
};

// Takes the options from the program settings (as the settings page currently holds them, or
// as loaded from "default.ini").
CatalogueSettings FromProgramSettings(const settings::ProgramSettings& program);
// Reads them from "default.ini" in the settings folder. A file that cannot be read gives the
// defaults and its reason in error (when given).
CatalogueSettings ReadCatalogueSettings(QString* error = nullptr);

} // namespace velmora::catalogue
