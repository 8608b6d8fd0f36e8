#pragma once

#include <QString>

namespace velmora::launch {

// The credential arguments for the platform: " /N\"" + user (trimmed) + "\"" + " /P\"" +
// password + "\" ". Empty when the user name is blank, whatever the password. The password
// argument is present even when the password is empty. With decode set, a non-blank password is
// a stored value and is turned back with UnprotectPassword first.
QString GetAuthArgs(const QString& userName, const QString& password, bool decode);

} // namespace velmora::launch
