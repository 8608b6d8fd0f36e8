#pragma once

#include <QString>

namespace velmora::catalogue {

// The alternative list of one generation, as the program settings hold it
// ([IBases] Check83/v83, ...): switched on, and the file name.
struct AlternativeList {
    bool enabled = false;
    QString fileName;
};

struct AlternativeLists {
    AlternativeList v81, v82, v83;
    const AlternativeList& forGeneration(int generation) const;
    AlternativeList& forGeneration(int generation);
};

// The list file each generation's tree is read from.
struct V8iFileNames {
    QString v81, v82, v83;
    const QString& forGeneration(int generation) const;
};

// The platform's own list file of a generation: ~/.1C/1cv81/ibases.v8i for 8.1,
// ~/.1C/1cestart/ibases.v8i (shared) for 8.2 and 8.3.
QString DefaultListFile(int generation);
// The list file of each generation: the alternative file (trimmed) when it is switched on and
// its name is not blank, else the platform's own list.
V8iFileNames SetV8iFileNames(const AlternativeLists& lists);

} // namespace velmora::catalogue
