/*
 * Passes the write to the platform layer and turns its numeric error code into text, only on
 * failure and when error is given.
 */
#include "AtomicFile.h"

#include "platform/FileAccess.h"

namespace velmora::io {

bool writeFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error,
                         bool ownerOnly) {
    int code = 0;
    if (platform::replaceFileContent(fileName, bytes, &code, ownerOnly))
        return true;
    if (error)
        *error = platform::systemErrorText(code);
    return false;
}

} // namespace velmora::io
