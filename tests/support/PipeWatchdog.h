#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmora::test {

// Makes a named pipe and guards the test that reads it: should the reader block waiting for a
// writer, the watchdog opens the pipe for writing after a bound (and closes it at once), so the
// reader gets end-of-file and the test ends and fails instead of hanging. rescued() tells whether
// that was needed. Call finish() when the reading is over.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const QString& fileName, int boundSeconds = 10);
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    bool made() const { return made_; }
    void finish();
    bool rescued() const { return rescued_; }

private:
    QString fileName_;
    bool made_ = false;
    bool rescued_ = false;
    bool done_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

} // namespace velmora::test
