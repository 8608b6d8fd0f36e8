#include "core/catalogue/ClipboardTexts.h"

#include "core/catalogue/InfobaseFolder.h"
#include "core/launch/ConnectionMask.h"

namespace velmora::catalogue {

QString InfobasePathText(const QString& connect) {
    const QString text = connect.trimmed();
    if (!IsFileConnection(text))
        return text;
    // The folder alone: never the keys after it, a password among them.
    return GetInfobaseFolder(text);
}

QString CopiedMessage(const QString& text) {
    return QStringLiteral("Скопировано в буфер обмена\r\n") + launch::MaskConnectionSecrets(text);
}

} // namespace velmora::catalogue
