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
// Splits at CR LF, LF or a lone CR. A final line end does not make an extra empty line.
QStringList splitLines(const QString& text);

} // namespace velmora::text
