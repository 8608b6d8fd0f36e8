#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::io {

// Writes the whole file through a temporary file in the same folder that is renamed over the
// target only after every byte was written, flushed to disk and closed without error. A symbolic
// link in the target's place is replaced itself, never written through. On any failure (a full
// disk, a file size limit, no permission, a folder in its place) the old file is left as it was,
// the temporary file is removed and false is returned with the reason in plain Russian in error
// (the caller names the file).
// With ownerOnly the file is made readable by its owner alone (0600), from its first byte on.
bool writeFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error = nullptr,
                         bool ownerOnly = false);

} // namespace velmora::io
