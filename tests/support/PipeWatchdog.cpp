/*
 * Creates the pipe and starts a thread that sleeps on wake_ until finish() sets done_ or the bound
 * passes.
 */
#include "support/PipeWatchdog.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {

PipeWatchdog::PipeWatchdog(const QString& fileName, int boundSeconds)
    : fileName_(fileName) {
    made_ = ::mkfifo(QFile::encodeName(fileName).constData(), 0600) == 0;
    if (!made_)
        return;
    thread_ = std::thread([this, boundSeconds] {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers a finish() that comes before the wait starts, as well as spurious
        // wake-ups.
        if (wake_.wait_for(lock, std::chrono::seconds(boundSeconds), [this] { return done_; }))
            return;
        // Still reading after the bound: a writer that opens and closes lets the reader go.
        const int fd = ::open(QFile::encodeName(fileName_).constData(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when nobody has the pipe open for reading, so
        // rescued_ stays false then.
        if (fd >= 0) {
            rescued_ = true;
            ::close(fd);
        }
    });
}

void PipeWatchdog::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    // After the join rescued_ is final. A second call, as from the destructor, finds nothing to
    // join.
    if (thread_.joinable())
        thread_.join();
}

PipeWatchdog::~PipeWatchdog() {
    finish();
}

} // namespace velmora::test
