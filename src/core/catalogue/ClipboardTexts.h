#pragma once

#include <QString>

namespace velmora::catalogue {

// The path of an infobase as "copy path" puts it on the clipboard: the connection string
// trimmed; one beginning with "File=" loses its first six characters ("File=" and the opening
// quote) and its last two (the closing quote and the semicolon). Any other connection string is
// copied whole.
QString InfobasePathText(const QString& connect);

// The message after a copy: "Скопировано в буфер обмена\r\n" + the text, with any password in
// it masked (the clipboard itself gets the text as it is).
QString CopiedMessage(const QString& text);

} // namespace velmora::catalogue
