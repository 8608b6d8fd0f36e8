#include "ListFiles.h"

#include "core/catalogue/Generation.h"

#include <QDir>

namespace velmora::catalogue {

const AlternativeList& AlternativeLists::forGeneration(int generation) const {
    switch (NormalizeGeneration(generation)) {
    case 81:
        return v81;
    case 82:
        return v82;
    default:
        return v83;
    }
}

AlternativeList& AlternativeLists::forGeneration(int generation) {
    return const_cast<AlternativeList&>(std::as_const(*this).forGeneration(generation));
}

const QString& V8iFileNames::forGeneration(int generation) const {
    switch (NormalizeGeneration(generation)) {
    case 81:
        return v81;
    case 82:
        return v82;
    default:
        return v83;
    }
}

QString DefaultListFile(int generation) {
    const QString folder = NormalizeGeneration(generation) == 81 ? QStringLiteral("/.1C/1cv81/")
                                                                 : QStringLiteral("/.1C/1cestart/");
    return QDir::homePath() + folder + QStringLiteral("ibases.v8i");
}

V8iFileNames SetV8iFileNames(const AlternativeLists& lists) {
    auto pick = [&](int g) {
        const AlternativeList& list = lists.forGeneration(g);
        const QString name = list.fileName.trimmed();
        return list.enabled && !name.isEmpty() ? name : DefaultListFile(g);
    };
    return V8iFileNames{pick(81), pick(82), pick(83)};
}

} // namespace velmora::catalogue
