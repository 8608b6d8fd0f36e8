#pragma once

#include <QString>

namespace velmora::platform {

// The user's private folder for sockets of this session, without a trailing "/":
// $XDG_RUNTIME_DIR when it names a folder, else /tmp/velmora-<uid>, created with mode 0700 and
// accepted only when it belongs to the user and nobody else may enter it. Empty when no safe
// folder can be had.
QString runtimeFolder();

} // namespace velmora::platform
