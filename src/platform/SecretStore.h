#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::platform {

// Protection of short secrets (stored passwords) for the current user, so that only this user
// on this machine can open them again; a value copied from another user or machine, or altered,
// fails to open.
// - Windows: the system's per-user data protection (CryptProtectData / CryptUnprotectData, no
//   extra entropy, no user interface); the sealed value is the system's blob as it stands and the
//   system keeps the key.
// - Linux: authenticated encryption under a random key that only this user can read, kept in
//   $XDG_DATA_HOME/1CVelmora/password.key (mode 0600, never in the settings folder) and created on
//   first use. A sealed value is a versioned header, a nonce and the ciphertext.
// A value sealed on one of the two systems never opens on the other: it is recognised and fails.
//
// Neither the key nor a secret is ever written to a log or an error text.

// The file that holds the key; empty on Windows, where the system keeps it.
QString secretKeyFile();

// Seals the bytes (on Linux creating the key when there is none yet). On failure returns false
// and a reason.
bool sealSecret(const QByteArray& plain, QByteArray* sealed, QString* error);

enum class UnsealResult {
    Opened,    // plain holds the secret
    NotSealed, // the bytes are no protected value of either system: some other form
    Failed,    // a protected value that does not open here (another user, machine or system's,
               // altered, unknown version)
};

// Opens a sealed value. Never creates a key: without one a sealed value cannot open.
UnsealResult unsealSecret(const QByteArray& sealed, QByteArray* plain, QString* error);

} // namespace velmora::platform
