#include "core/catalogue/ClipboardTexts.h"

#include "core/catalogue/InfobaseFolder.h"
#include "core/launch/ConnectionMask.h"

namespace velmora::catalogue {

QString InfobasePathText(const QString& connect) {
    const QString text = connect.trimmed();
    if (!IsFileConnection(text))
        return text;
    return text.size() > 8 ? text.mid(6, text.size() - 8) : QString();
}

QString CopiedMessage(const QString& text) {
    return QStringLiteral("Скопировано в буфер обмена\r\n") + launch::MaskConnectionSecrets(text);
}

} // namespace velmora::catalogue
