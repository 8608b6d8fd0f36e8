#pragma once

#include <QString>

#include <functional>

namespace velmora::test {

// What a piece of work answered in a child process.
struct ChildAnswer {
    int exitCode = -1; // -1 when the child did not end normally
    QString text;
};

// Plays a full disk: runs work in a forked child whose files may grow to at most limitBytes, with
// SIGXFSZ ignored so an oversized write fails with EFBIG instead of killing it. The limit binds
// nothing in the test process itself. work returns the child's exit code and sets the text it
// hands back.
ChildAnswer runWithFileSizeLimit(long long limitBytes, const std::function<int(QString*)>& work);

} // namespace velmora::test
