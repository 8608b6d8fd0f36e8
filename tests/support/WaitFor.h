#pragma once

#include <QEventLoop>
#include <QTimer>

namespace velmora::test {

// Runs the event loop until done() is true and returns done(). The bound only keeps a broken
// test from hanging; it is no time limit of the behaviour under test.
template <class Pred> bool waitFor(Pred done, int boundMs = 20000) {
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(boundMs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    if (!done())
        loop.exec();
    return done();
}

} // namespace velmora::test
