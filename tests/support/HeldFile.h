#pragma once

#include <QProcess>
#include <QString>

namespace velmora::test {

// A running program that keeps a file open for as long as the object lives, as the platform
// keeps its lock marker open while it works.
class HeldFile {
public:
    explicit HeldFile(const QString& fileName);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // True once the program holds the file.
    bool held() const { return held_; }

private:
    QProcess process_;
    bool held_ = false;
};

// Writes "key=value" entries into an infobase's section of the generation's per-infobase file
// ("ibases83.ini" and so on) in the sandbox's settings folder; false when it cannot be saved.
bool writeInfobaseSettings(const QString& settingsFolder, int generation, const QString& id,
                           const QStringList& keyValues);

} // namespace velmora::test
