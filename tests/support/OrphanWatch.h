#pragma once

#include <QSet>

namespace velmora::test {

// Makes this test program the adopter of the processes that its children leave behind
// (PR_SET_CHILD_SUBREAPER): a program that a command started detached becomes a child of the
// test once the command has ended. So "the command started nothing" is seen directly after it
// ended, without waiting for a start that might come late.
class OrphanWatch {
public:
    // Adopts from now on; the children the test program has now are not counted.
    OrphanWatch();
    // The processes adopted since construction, running or ended.
    QSet<qint64> adopted() const;

private:
    QSet<qint64> before_;
};

} // namespace velmora::test
