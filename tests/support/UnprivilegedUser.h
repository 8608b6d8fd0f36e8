#pragma once

#include <QString>

namespace velmora::test {

// For as long as the object lives the whole test process (every thread) acts as the user
// "nobody", so that mode bits count even when the tests run as root; afterwards root is back.
// Without root nothing changes: the tests' own user is already bound by mode bits. The
// folders the test touches must be reachable for that user: open() makes a folder and its
// parents below the sandbox root passable for everybody.
class UnprivilegedUser {
public:
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    // Makes every folder from root down to folder (both included) passable and readable by all.
    static void open(const QString& root, const QString& folder);

private:
    bool switched_ = false;
};

} // namespace velmora::test
