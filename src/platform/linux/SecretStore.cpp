/*
 * Seals passwords with libsodium's secretbox under a key kept in a file in the user's data folder.
 * Sealing reads that key, or creates it on first use, and puts magic, version, nonce and box into
 * one byte array. Unsealing checks the header and length before it touches the key, and tells
 * apart opened, failed and not sealed at all.
 */
#include "platform/SecretStore.h"
#include "platform/SecretForms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// The magic, then the format version. Version 1: XSalsa20-Poly1305 secretbox, 24-byte nonce.
constexpr const char (&kMagic)[4] = secretforms::kSealedMagic;
constexpr char kVersion = 1;
// Four bytes of magic and one of version, so the nonce starts at offset 5.
constexpr int kHeaderSize = int(sizeof(kMagic)) + 1;

bool sodiumReady() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure. The static keeps the answer for the whole process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString dataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules tell programs to ignore a relative path here, so one falls back to the folder
    // under HOME.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return qEnvironmentVariable("HOME") + QStringLiteral("/.local/share");
}

QString systemError(const QString& what) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Reads an existing key. Returns false with a reason when the file is unreadable or malformed;
// found tells whether a key file exists at all.
bool readKey(QByteArray* key, bool* found, QString* error) {
    const QByteArray name = QFile::encodeName(secretKeyFile());
    // O_NONBLOCK: a named pipe in the key's place must be refused, not waited on.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        *found = false;
        // An absent file is not an error: true with found unset is what lets sealSecret go on to
        // create a key. Other open failures return false, so no key is created over a file that
        // merely could not be read.
        if (errno == ENOENT)
            return true;
        *error = systemError(QStringLiteral("Ключ защиты паролей недоступен"));
        return false;
    }
    *found = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("Ключ защиты паролей недоступен: на месте файла ключа находится "
                                "не обычный файл");
        return false;
    }
    // The key is ours alone: tighten a mode that was loosened by hand.
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    // Room for one byte more than a key: a file that is too long then reads as 33 bytes instead of
    // 32 and is refused just like a short one.
    key->resize(crypto_secretbox_KEYBYTES + 1);
    const ssize_t n = ::read(fd, key->data(), size_t(key->size()));
    ::close(fd);
    if (n != crypto_secretbox_KEYBYTES) {
        sodium_memzero(key->data(), size_t(key->size()));
        key->clear();
        *error = QStringLiteral("Ключ защиты паролей повреждён");
        return false;
    }
    key->resize(crypto_secretbox_KEYBYTES);
    return true;
}

// Creates a fresh key atomically: a temporary file of mode 0600 is written and flushed, then
// hard-linked under the final name, which fails when another process made a key meanwhile (that
// key is then used). The key file is never replaced: passwords sealed under it would be lost.
bool createKey(QByteArray* key, QString* error) {
    const QString folder = QFileInfo(secretKeyFile()).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Не удалось создать каталог %1").arg(folder);
        return false;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // mkstemp replaces the X's in place, so temp holds the real name afterwards. The file must be
    // in the key's own folder, as a hard link cannot cross file systems.
    QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.password.key.XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *error = systemError(QStringLiteral("Не удалось создать ключ защиты паролей"));
        return false;
    }
    ::fchmod(fd, 0600);
    QByteArray fresh(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(fresh.data()));
    // A short write counts as a failure, and the flush comes before the link, so the final name is
    // not given to a key that is only partly stored.
    const bool written =
        ::write(fd, fresh.constData(), size_t(fresh.size())) == fresh.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        *error = systemError(QStringLiteral("Не удалось записать ключ защиты паролей"));
        ::unlink(temp.constData());
        sodium_memzero(fresh.data(), size_t(fresh.size()));
        return false;
    }
    const QByteArray name = QFile::encodeName(secretKeyFile());
    const bool linked = ::link(temp.constData(), name.constData()) == 0;
    // Kept aside because the unlink below may change errno.
    const int linkErrno = errno;
    ::unlink(temp.constData());
    if (linked) {
        *key = fresh;
        // After the assignment both arrays share their bytes. data() detaches this one first, so
        // the wipe leaves the caller's key intact.
        sodium_memzero(fresh.data(), size_t(fresh.size()));
        return true;
    }
    sodium_memzero(fresh.data(), size_t(fresh.size()));
    if (linkErrno != EEXIST) {
        errno = linkErrno;
        *error = systemError(QStringLiteral("Не удалось создать ключ защиты паролей"));
        return false;
    }
    bool found = false;
    return readKey(key, &found, error) && found;
}

// Zeroes the bytes before letting them go. The array must be their sole owner: on shared bytes
// data() would detach and only the new copy would be zeroed.
void wipe(QByteArray* bytes) {
    if (!bytes->isEmpty())
        sodium_memzero(bytes->data(), size_t(bytes->size()));
    bytes->clear();
}

} // namespace

QString secretKeyFile() {
    return dataHome() + QStringLiteral("/1CVelmora/password.key");
}

// Gets the key first, then fills a buffer of the exact final size. A 10-byte password gives 5
// bytes of header, 24 of nonce, 16 of tag and 10 of text, 55 in all.
bool sealSecret(const QByteArray& plain, QByteArray* sealed, QString* error) {
    QString reason;
    if (!sodiumReady()) {
        *error = QStringLiteral("Библиотека шифрования не инициализирована");
        return false;
    }
    QByteArray key;
    bool found = false;
    if (!readKey(&key, &found, &reason) || (!found && !createKey(&key, &reason))) {
        *error = reason;
        return false;
    }
    QByteArray out(
        kHeaderSize + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    std::memcpy(out.data(), kMagic, sizeof(kMagic));
    out[int(sizeof(kMagic))] = kVersion;
    auto* nonce = reinterpret_cast<unsigned char*>(out.data() + kHeaderSize);
    // A fresh random nonce for each sealing: using one twice under the same key would break the
    // cipher's secrecy. It is stored in the clear, since opening needs it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    wipe(&key);
    *sealed = out;
    return true;
}

// NotSealed means that neither mark was found; plain and error are then left untouched.
UnsealResult unsealSecret(const QByteArray& sealed, QByteArray* plain, QString* error) {
    // Read as the older form, a Windows blob would give a garbage password.
    if (secretforms::isWindowsProtected(sealed)) {
        *error = QStringLiteral("Пароль защищён средствами Windows и в Linux не открывается");
        return UnsealResult::Failed;
    }
    if (!secretforms::isSealedOnLinux(sealed))
        return UnsealResult::NotSealed;
    if (sealed.size() < kHeaderSize || sealed[int(sizeof(kMagic))] != kVersion) {
        *error = QStringLiteral("Неизвестный формат защищённого пароля");
        return UnsealResult::Failed;
    }
    // For the 55-byte example this is 55 - 5 - 24 = 26, of which 16 are the tag. A truncated blob
    // can make it negative, so the tag size is cast to int below: compared as unsigned, a negative
    // size would look huge and pass.
    const int boxSize = int(sealed.size()) - kHeaderSize - crypto_secretbox_NONCEBYTES;
    if (boxSize < int(crypto_secretbox_MACBYTES)) {
        *error = QStringLiteral("Защищённый пароль повреждён");
        return UnsealResult::Failed;
    }
    if (!sodiumReady()) {
        *error = QStringLiteral("Библиотека шифрования не инициализирована");
        return UnsealResult::Failed;
    }
    QByteArray key;
    bool found = false;
    QString reason;
    // A key that does not exist is an error here and none is created, because a new key could not
    // open what an old one sealed.
    if (!readKey(&key, &found, &reason) || !found) {
        *error =
            found || !reason.isEmpty() ? reason : QStringLiteral("Ключ защиты паролей не найден");
        return UnsealResult::Failed;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData() + kHeaderSize);
    QByteArray out(boxSize - int(crypto_secretbox_MACBYTES), '\0');
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(out.data()), nonce + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(boxSize), nonce,
        reinterpret_cast<const unsigned char*>(key.constData()));
    wipe(&key);
    // The tag did not verify, so nothing in the buffer may reach the caller.
    if (rc != 0) {
        wipe(&out);
        *error = QStringLiteral("Пароль защищён другим ключом или повреждён");
        return UnsealResult::Failed;
    }
    *plain = out;
    return UnsealResult::Opened;
}

} // namespace velmora::platform
