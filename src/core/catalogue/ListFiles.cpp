/*
 * Resolves a generation code to its list settings and file name. Lookups share one template, so an
 * unknown code is treated alike in each.
 */
#include "ListFiles.h"

#include "core/catalogue/Generation.h"
#include "platform/OneCPlaces.h"

#include <QDir>

namespace velmora::catalogue {

namespace {

// The member of a per-generation triple that belongs to a generation (83 for any other code).
template <typename T> T& byGeneration(int generation, T& v81, T& v82, T& v83) {
    const int g = NormalizeGeneration(generation);
    return g == 81 ? v81 : g == 82 ? v82 : v83;
}

} // namespace

// T is deduced as const here; the reference points into this object and must not outlive it.
const AlternativeList& AlternativeLists::forGeneration(int generation) const {
    return byGeneration(generation, v81, v82, v83);
}

AlternativeList& AlternativeLists::forGeneration(int generation) {
    return byGeneration(generation, v81, v82, v83);
}

const QString& V8iFileNames::forGeneration(int generation) const {
    return byGeneration(generation, v81, v82, v83);
}

QString DefaultListFile(int generation) {
    // True only for 81, so 82 and 83 get the same path.
    return platform::onec::listFolder(NormalizeGeneration(generation) == 81) +
           QStringLiteral("ibases.v8i");
}

V8iFileNames SetV8iFileNames(const AlternativeLists& lists) {
    auto pick = [&](int g) {
        const AlternativeList& list = lists.forGeneration(g);
        // Trimmed before the test, so a name of blanks falls back to the default.
        const QString name = list.fileName.trimmed();
        return list.enabled && !name.isEmpty() ? name : DefaultListFile(g);
    };
    // The order must follow the fields' declaration: v81, v82, v83.
    return V8iFileNames{pick(81), pick(82), pick(83)};
}

} // namespace velmora::catalogue
