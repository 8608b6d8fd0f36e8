#pragma once

#include "platform/ProcessLauncher.h"

#include <QVector>

namespace velmora::test {

// Sees every program the code under test starts, as it is asked for, so a test can say that
// nothing was started without waiting for a start that might come late. The programs are still
// started (the stand-in platform records its runs) unless told otherwise.
class StartRecorder {
public:
    explicit StartRecorder(bool alsoStart = true)
        : previous_(platform::replaceStarter(
              [this, alsoStart](const platform::StartRequest& request, QString* error) {
                  starts_ << request;
                  return !alsoStart || platform::startDetachedProcess(request, error);
              })) {}
    ~StartRecorder() { platform::replaceStarter(previous_); }
    StartRecorder(const StartRecorder&) = delete;
    StartRecorder& operator=(const StartRecorder&) = delete;

    const QVector<platform::StartRequest>& starts() const { return starts_; }

private:
    QVector<platform::StartRequest> starts_;
    platform::Starter previous_;
};

} // namespace velmora::test
