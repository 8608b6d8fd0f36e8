#pragma once

#include <QString>

namespace velmora::io {

// Creates the folder with all missing parents. Returns true when the folder exists afterwards;
// otherwise false with the system's reason in error.
bool makePath(const QString& folder, QString* error = nullptr);

} // namespace velmora::io
