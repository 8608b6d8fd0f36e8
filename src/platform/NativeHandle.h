#pragma once

#include <QtGlobal>

namespace velmora::platform {

// An open file or folder of the operating system as the platform classes keep it: a file
// descriptor on POSIX systems, a HANDLE stored as an integer on Windows. -1 means none on both
// (Windows' INVALID_HANDLE_VALUE is -1 too, and a real handle is never negative).
#ifdef Q_OS_WIN
using NativeHandle = qintptr;
#else
using NativeHandle = int;
#endif

} // namespace velmora::platform
