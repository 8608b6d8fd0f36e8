#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::io {

// Writes the whole file through a temporary file in the same folder that is renamed over the
// target only after every byte was written and flushed. On any failure the old file is left as it
// was, the temporary file is removed and false is returned with a readable reason in error.
bool writeFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

} // namespace velmora::io
