#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace velmora::fuzz {

// Points HOME, the XDG folders and the platform root into a fresh temporary folder for the rest
// of the process (removed at exit), so a harness never reads or writes the real user's files.
// Called once by LLVMFuzzerInitialize (FuzzInitialize.cpp) before the first input.
void enterSandbox();
// Path below the sandbox; "~/" at the start means below $HOME.
QString sandboxPath(const QString& relative);
// Writes bytes to a file below the sandbox, creating its folders. A harness that cannot set up its
// input is broken, so a failure stops the process.
QString putFile(const QString& relative, const QByteArray& bytes);
// Removes a file below the sandbox (missing is fine).
void removeFile(const QString& relative);

// The fuzzer's input as bytes (no copy).
inline QByteArray inputBytes(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A property every input must keep: a violation is reported and ends the run like a crash, so
// libFuzzer keeps the input.
[[noreturn]] void propertyFailed(const char* what, const char* file, int line);

} // namespace velmora::fuzz

#define FUZZ_EXPECT(condition)                                                                     \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::velmora::fuzz::propertyFailed(#condition, __FILE__, __LINE__);                       \
    } while (false)
