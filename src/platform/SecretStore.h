#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::platform {

// Protection of short secrets (stored passwords) for the current user: authenticated encryption
// under a random key that only this user can read. The key lives in
// $XDG_DATA_HOME/1CVelmora/password.key (mode 0600, never in the settings folder), created on
// first use. A sealed value is a versioned header, a nonce and the ciphertext; it opens only with
// the same key, so a value copied from another user or machine, or altered, fails to open.
//
// Neither the key nor a secret is ever written to a log or an error text.

// The file that holds the key.
QString secretKeyFile();

// Seals the bytes, creating the key when there is none yet. On failure returns false and a reason.
bool sealSecret(const QByteArray& plain, QByteArray* sealed, QString* error);

enum class UnsealResult {
    Opened,    // plain holds the secret
    NotSealed, // the bytes do not carry our header: some other form
    Failed,    // our header, but the value does not open (another key, altered, unknown version)
};

// Opens a sealed value. Never creates a key: without one a sealed value cannot open.
UnsealResult unsealSecret(const QByteArray& sealed, QByteArray* plain, QString* error);

} // namespace velmora::platform
