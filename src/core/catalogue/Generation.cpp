/*
 * Turns a generation code into its version text and captions, mapping codes other than 81 and 82
 * to 83 first.
 */
#include "Generation.h"

namespace velmora::catalogue {

int NormalizeGeneration(int generation) {
    return generation == 81 || generation == 82 ? generation : 83;
}

QString GenerationVersionText(int generation) {
    const int g = NormalizeGeneration(generation);
    // The last digit becomes the minor version: 82 % 10 = 2 gives "8.2", while 77 is first mapped
    // to 83.
    return QStringLiteral("8.%1").arg(g % 10);
}

QString DesignTabCaption(int generation) {
    return QStringLiteral("1C:") + GenerationVersionText(generation);
}

QString CountedTabCaption(int generation, int count) {
    return QStringLiteral("1C:v%1 (%2)").arg(GenerationVersionText(generation)).arg(count);
}

QString ListRootCaption(int generation) {
    return QStringLiteral("Информационные базы (%1)").arg(NormalizeGeneration(generation));
}

} // namespace velmora::catalogue
