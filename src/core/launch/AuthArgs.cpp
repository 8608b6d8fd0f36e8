#include "core/launch/AuthArgs.h"

#include "core/params/PasswordProtection.h"
#include "core/settings/Blank.h"

namespace velmora::launch {

QString GetAuthArgs(const QString& userName, const QString& password, bool decode) {
    if (settings::IsBlank(userName))
        return {};
    QString result = " /N\"" + userName.trimmed() + "\"";
    QString pw;
    if (!settings::IsBlank(password))
        pw = decode ? params::UnprotectPassword(password) : password;
    return result + " /P\"" + pw + "\" ";
}

} // namespace velmora::launch
