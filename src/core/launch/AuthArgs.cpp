#include "core/launch/AuthArgs.h"

#include "core/params/PasswordProtection.h"
#include "core/settings/Blank.h"

namespace velmora::launch {

QString GetAuthArgs(const QString& userName, const QString& password, bool decode) {
    if (settings::IsBlank(userName))
        return {};
    // Inside quotes the platform reads "" as one literal quote, so a quote in a name or password
    // is doubled: the platform receives it exactly and it can never end the argument early.
    const auto quoted = [](QString text) { return text.replace('"', QLatin1String("\"\"")); };
    QString result = " /N\"" + quoted(userName.trimmed()) + "\"";
    QString pw;
    if (!settings::IsBlank(password))
        pw = decode ? params::UnprotectPassword(password) : password;
    return result + " /P\"" + quoted(pw) + "\" ";
}

} // namespace velmora::launch
