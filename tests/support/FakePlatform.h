#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::test {

// One run of the stand-in platform as it recorded itself.
struct FakeRun {
    QStringList argv; // argv[0] is the program as it was called
    QString cwd;
};

// Installs <build>/bin/fake1cv8 under a platform root and reads what it recorded. The log file is
// named in $FAKE1C_LOG for as long as the object lives (the previous value is restored).
class FakePlatform {
public:
    // root: the platform root (usually Sandbox::platformRoot()); logFile: where runs are recorded.
    FakePlatform(const QString& root, const QString& logFile);
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // Puts the stand-in at root + "/" + relative (for example "1cv8/common/1cestart"), creating
    // the folders; returns the full name.
    QString install(const QString& relative) const;
    // Puts the stand-in at any full path.
    static QString installAt(const QString& fullName);

    QString logFile() const { return logFile_; }
    // The runs recorded so far, in order.
    QVector<FakeRun> runs() const;
    // Waits until at least count runs were recorded (started programs are not waited for by the
    // code under test); returns the runs, fewer when the time ran out.
    QVector<FakeRun> waitForRuns(int count, int timeoutMs = 15000) const;

    // The stand-in's own file in the build.
    static QString binary();

private:
    QString root_;
    QString logFile_;
    bool hadLog_ = false;
    QByteArray savedLog_;
};

} // namespace velmora::test
