/*
 * Chains create, write and commit of a PendingFile, so the first failing step skips the rest;
 * errorCode may be null and is set only on failure.
 */
#include "platform/FileAccess.h"
#include "platform/StreamFile.h"

namespace velmora::platform {

bool replaceFileContent(const QString& fileName, const QByteArray& bytes, int* errorCode,
                        bool ownerOnly) {
    PendingFile file;
    if (file.create(fileName, ownerOnly) && file.write(bytes.constData(), bytes.size()) &&
        file.commit())
        return true;
    if (errorCode)
        *errorCode = file.errorCode();
    return false;
}

} // namespace velmora::platform
