#include "platform/SecretStore.h"
#include "platform/SecretForms.h"

#include <windows.h>

#include <dpapi.h>

namespace velmora::platform {

namespace {

// Releases what the data protection hands back, wiping it first: it may be the clear secret.
class ProtectedOutput {
public:
    ProtectedOutput() = default;
    ~ProtectedOutput() {
        if (blob.pbData) {
            SecureZeroMemory(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
    ProtectedOutput(const ProtectedOutput&) = delete;
    ProtectedOutput& operator=(const ProtectedOutput&) = delete;

    QByteArray bytes() const {
        return QByteArray(reinterpret_cast<const char*>(blob.pbData), qsizetype(blob.cbData));
    }

    DATA_BLOB blob{0, nullptr};
};

DATA_BLOB inputOf(const QByteArray& bytes) {
    return DATA_BLOB{DWORD(bytes.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData()))};
}

QString withCode(const QString& what, DWORD code) {
    return QStringLiteral("%1 (код ошибки Windows %2)").arg(what).arg(code);
}

} // namespace

QString secretKeyFile() {
    return {};
}

bool sealSecret(const QByteArray& plain, QByteArray* sealed, QString* error) {
    DATA_BLOB input = inputOf(plain);
    ProtectedOutput output;
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output.blob)) {
        *error = withCode(QStringLiteral("Не удалось защитить пароль средствами Windows"),
                          GetLastError());
        return false;
    }
    *sealed = output.bytes();
    return true;
}

UnsealResult unsealSecret(const QByteArray& sealed, QByteArray* plain, QString* error) {
    // Read as the older form, a value sealed on Linux would give a garbage password.
    if (secretforms::isSealedOnLinux(sealed)) {
        *error = QStringLiteral("Пароль защищён в Linux и в Windows не открывается");
        return UnsealResult::Failed;
    }
    DATA_BLOB input = inputOf(sealed);
    ProtectedOutput output;
    if (CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                           &output.blob)) {
        *plain = output.bytes();
        return UnsealResult::Opened;
    }
    const DWORD code = GetLastError();
    // The system refuses anything that is not its blob, so only a refused blob is a failure:
    // other bytes are a value in the older form.
    if (!secretforms::isWindowsProtected(sealed))
        return UnsealResult::NotSealed;
    *error = withCode(
        QStringLiteral("Пароль защищён для другого пользователя или компьютера или повреждён"),
        code);
    return UnsealResult::Failed;
}

} // namespace velmora::platform
