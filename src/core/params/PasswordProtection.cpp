/*
 * Converts passwords between clear text and the form kept in settings files. Protecting goes from
 * text to UTF-16LE bytes, through the platform's sealing, to Base64. Unprotecting takes the same
 * steps backwards and also accepts bytes that were not sealed. Protecting hands its failure to the
 * caller, while unprotecting shows a message itself and returns an empty text.
 */
#include "core/params/PasswordProtection.h"

#include "core/MessageSink.h"
#include "core/diag/ErrorReport.h"
#include "platform/SecretStore.h"

#include <QByteArray>

namespace velmora::params {

namespace {

QByteArray utf16leBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QString fromUtf16le(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size() / 2);
    // The uchar casts keep a byte of 0x80 or more from being sign-extended into the other half.
    // Bytes 0x34 0x04 give U+0434, and an odd last byte is dropped.
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    return text;
}

void reportFailure(const QString& reason) {
    messages().showMessage(QStringLiteral("Ошибка расшифровки строки!\r\n") + reason);
}

} // namespace

QString ProtectPassword(const QString& password, QString* error) {
    if (password.isEmpty())
        return {};
    QByteArray plain = utf16leBytes(password);
    QByteArray sealed;
    QString reason;
    const bool ok = platform::sealSecret(plain, &sealed, &reason);
    // The clear bytes are overwritten before the result is looked at, so this happens on failure
    // too.
    plain.fill('\0');
    if (!ok) {
        if (error)
            *error = reason;
        return {};
    }
    return QString::fromLatin1(sealed.toBase64());
}

QString UnprotectPassword(const QString& stored, UnprotectReport report) {
    const auto decoded = QByteArray::fromBase64Encoding(stored.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The length test insists on padding: QQ== has four characters and passes, QQ has two and is
    // refused.
    if (!decoded || stored.trimmed().size() % 4 != 0) {
        reportFailure(QStringLiteral("Значение не является текстом Base64"));
        return {};
    }
    QByteArray plain;
    QString reason;
    switch (platform::unsealSecret(*decoded, &plain, &reason)) {
    case platform::UnsealResult::Opened: {
        const QString password = fromUtf16le(plain).trimmed();
        plain.fill('\0');
        return password;
    }
    case platform::UnsealResult::NotSealed:
        return fromUtf16le(*decoded).trimmed();
    case platform::UnsealResult::Failed:
        break;
    }
    // Another user's or machine's value, or an altered one: never guessed at. The report names
    // the reason only, never the value.
    if (report == UnprotectReport::MessageAndErrorReport)
        diag::LogError(QStringLiteral("EPasswordProtection"), reason,
                       QStringLiteral(" UnprotectPassword "),
                       QStringLiteral("{5B0C2E4A-7D1F-4C3B-9E2A-6F8D1B3C5A71}"));
    reportFailure(reason);
    return {};
}

} // namespace velmora::params
