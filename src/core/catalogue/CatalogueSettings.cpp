/*
 * Copies the options a tree fill needs out of the program settings, taken from a structure in
 * memory or loaded from the settings file first.
 */
#include "CatalogueSettings.h"

#include "core/catalogue/Generation.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"

namespace velmora::catalogue {

CatalogueSettings FromProgramSettings(const settings::ProgramSettings& program) {
    CatalogueSettings result;
    // Each generation gets its own pair: the switch and the alternative list.
    for (int g : kGenerations)
        result.lists.forGeneration(g) = {program.useAlternativeList(g), program.alternativeList(g)};
    result.showDelConfigs = program.showDelConfigs;
    return result;
}

CatalogueSettings ReadCatalogueSettings(QString* error) {
    return FromProgramSettings(
        settings::loadProgramSettings(settings::GetSettingsFile(settings::DefaultFile), error));
}

} // namespace velmora::catalogue
