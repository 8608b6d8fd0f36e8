#include "core/launch/AuthArgs.h"

#include "core/launch/Places.h"
#include "core/params/PasswordProtection.h"

namespace velmora::launch {

QString GetAuthArgs(const QString& userName, const QString& password, bool decode) {
    if (places::isBlank(userName))
        return {};
    QString result = " /N\"" + userName.trimmed() + "\"";
    QString pw;
    if (!places::isBlank(password))
        pw = decode ? params::UnprotectPassword(password) : password;
    return result + " /P\"" + pw + "\" ";
}

} // namespace velmora::launch
