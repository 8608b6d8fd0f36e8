#pragma once

#include <QHash>
#include <QString>

namespace velmora::catalogue {

// The two values a tree fill reads for each infobase from the generation's per-infobase
// settings file: the configuration version shown after the caption and the last-run stamp.
// The file is read once and looked up by ID, without regard to letter case, as every settings
// file is; a missing file reads as empty.
class InfobaseSettingsIndex {
public:
    InfobaseSettingsIndex() = default;
    explicit InfobaseSettingsIndex(const QString& fileName);

    QString version(const QString& id) const;
    QString lastRunDate(const QString& id) const;

private:
    struct Values {
        QString version;
        QString lastRunDate;
        bool hasVersion = false;
        bool hasLastRunDate = false;
    };
    QHash<QString, Values> sections_; // keyed by the lower-case section name
};

} // namespace velmora::catalogue
