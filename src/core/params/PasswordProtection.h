#pragma once

#include <QString>

namespace velmora::params {

// The stored form of a password: Base64 (standard alphabet, "=" padding, one line) of the
// password's UTF-16LE bytes sealed for the current user (platform/SecretStore.h). Never the clear
// text, never the Base64 of the bare bytes. An empty password gives the empty text. When the value
// cannot be sealed (no key can be made) the result is empty and error says why.
QString ProtectPassword(const QString& password, QString* error = nullptr);

// The password of a stored value, white space at both ends removed:
// - a sealed value gives its password;
// - a value in the older form (Base64 of the bare UTF-16LE bytes) gives those bytes as text;
// - a value that is no valid Base64 shows "Ошибка расшифровки строки!\r\n" + the reason and
//   gives the empty text;
// - a sealed value that does not open (another user or machine, altered) gives the empty text
//   and the same message, never garbage.
// The password itself never appears in a message. A sealed value that does not open is also
// written as an error report, unless the caller may write nothing (report MessageOnly: a preview).
enum class UnprotectReport { MessageAndErrorReport, MessageOnly };
QString UnprotectPassword(const QString& stored,
                          UnprotectReport report = UnprotectReport::MessageAndErrorReport);

} // namespace velmora::params
