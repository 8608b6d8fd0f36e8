#pragma once

#include <QString>

namespace velmora::settings {

// The program's version as major.minor.release.build, from the build's project version.
QString GetAppVersion();

} // namespace velmora::settings
