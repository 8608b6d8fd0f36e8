#include "support/HeldFile.h"

#include "core/ini/IniFile.h"

#include <QDir>

namespace velmora::test {

HeldFile::HeldFile(const QString& fileName) {
    // The shell opens the file, says so, then becomes the sleeping program that holds it.
    process_.start("sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", fileName});
    held_ = process_.waitForReadyRead(10000);
}

HeldFile::~HeldFile() {
    process_.kill();
    process_.waitForFinished();
}

bool writeInfobaseSettings(const QString& settingsFolder, int generation, const QString& id,
                           const QStringList& keyValues) {
    QDir().mkpath(settingsFolder);
    ini::IniFile f(QDir(settingsFolder).filePath(QString("ibases%1.ini").arg(generation)));
    for (const QString& kv : keyValues)
        f.writeString(id, kv.section('=', 0, 0), kv.section('=', 1));
    return f.save();
}

} // namespace velmora::test
