#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace velmora::test {

// Handles events until done() holds or ms milliseconds have passed; returns done().
inline bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace velmora::test
