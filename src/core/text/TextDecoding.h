#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::text {

// UTF-8 without the byte-order mark; invalid sequences become replacement characters.
QString decodeUtf8(const QByteArray& bytes);
// Decodes by byte-order mark (UTF-8, UTF-16 LE/BE); without a mark the bytes are UTF-8.
QString decodeByBom(const QByteArray& bytes);
// The same choice of encoding by byte-order mark, but nothing is guessed: false when the bytes
// are not valid text in the chosen encoding (a legacy 8-bit code page, a cut UTF-16 file).
bool decodeByBomStrictly(const QByteArray& bytes, QString* text);
// Windows-1251, the Cyrillic ANSI code page, byte by byte.
QString decodeWindows1251(const QByteArray& bytes);
// A byte-order mark decides UTF-8 or UTF-16 (a damaged file is read as decodeByBom reads it);
// without a mark, valid UTF-8 is UTF-8 and anything else the Cyrillic ANSI code page.
QString decodeByBomOrWindows1251(const QByteArray& bytes);
// Text from outside (a list file, a server, a file name) made safe for a terminal or a log line:
// every control character (C0, DEL, C1) is shown as a C escape "\xNN" (ESC as "\x1b", a line
// break as "\x0a") and every character that reorders or breaks the line around it (bidirectional
// controls, line and paragraph separators) as "\uNNNN". Everything else stays as it is.
QString visibleControls(const QString& text);
// Splits at CR LF, LF or a lone CR. A final line end does not make an extra empty line.
QStringList splitLines(const QString& text);

} // namespace velmora::text
