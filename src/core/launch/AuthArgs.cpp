#include "core/launch/AuthArgs.h"

#include "core/launch/PlatformArguments.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/Blank.h"

namespace velmora::launch {

QString GetAuthArgs(const QString& userName, const QString& password, bool decode) {
    if (settings::IsBlank(userName))
        return {};
    // A quote in a name or password is doubled: the platform receives it exactly.
    QString result = " /N\"" + DoubleQuotes(userName.trimmed()) + "\"";
    QString pw;
    if (!settings::IsBlank(password))
        pw = decode ? params::UnprotectPassword(password) : password;
    return result + " /P\"" + DoubleQuotes(pw) + "\" ";
}

} // namespace velmora::launch
