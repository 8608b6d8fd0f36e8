#pragma once

#include <QString>

#include <array>

namespace velmora::catalogue {

// The platform generations in the order the program walks them.
inline constexpr std::array<int, 3> kGenerations = {81, 82, 83};

// 81, 82 or 83; any other code counts as 83.
int NormalizeGeneration(int generation);
// "8.1", "8.2" or "8.3": the text the generation test compares with.
QString GenerationVersionText(int generation);
// The tab caption before any fill: "1C:8.3".
QString DesignTabCaption(int generation);
// The tab caption after a fill that found its list file: "1C:v8.3 (12)".
QString CountedTabCaption(int generation, int count);
// "Информационные базы (83)".
QString ListRootCaption(int generation);

} // namespace velmora::catalogue
