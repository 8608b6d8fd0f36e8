#pragma once

#include <QString>

namespace velmora::cache {

// The ID of the platform's empty infobase, never a cache of a listed infobase.
inline constexpr char kZeroGuid[] = "00000000-0000-0000-0000-000000000000";

// True when an infobase ID may name a folder: a plain name made of letters, digits, "-", "_",
// "{" and "}" (the GUIDs the platform writes), at most 255 characters. An ID from a list file
// is used as a folder name only when this holds, so "../x" or "/etc" never leads outside the
// data folder.
bool IsPlainCacheName(const QString& id);
// True when a subfolder of a data folder counts as an infobase cache: its name is longer than
// 30 characters and is not the empty GUID.
bool IsCacheFolderName(const QString& name);

} // namespace velmora::cache
