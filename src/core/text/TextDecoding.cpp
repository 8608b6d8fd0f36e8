/*
 * Decodes bytes of unknown encoding, escapes characters that would disturb a terminal or log line,
 * and splits text into lines. decodeByBomOrWindows1251 ties the decoders together: it tries the
 * strict one first, then the lenient one if there is a byte-order mark, and last the single-byte
 * table. The strict decoder reports bad input, while the others always return some text. Nothing
 * is kept between calls, so the functions can be used in any order.
 */
#include "TextDecoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace velmora::text {

QString decodeUtf8(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return QString::fromUtf8(view);
}

namespace {

// Windows-1251 from 0x80 to 0xBF; 0xC0 to 0xFF are "А" to "я" in order. 0x98 has no character.
constexpr char16_t kWindows1251Upper[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

} // namespace

// Each byte gives exactly one UTF-16 unit, so the text is allocated at its final size and filled
// in place. Example: 0xC0 gives 0x0410, and 0xFF gives 0x0410 + 0x3F = 0x044F.
QString decodeWindows1251(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // Plain char may be signed; without the cast a byte from 0x80 up could be negative, pass
        // the b < 0x80 test and miss the table.
        const auto b = static_cast<unsigned char>(byte);
        *out++ = b < 0x80    ? QChar(char16_t(b))
                 : b >= 0xC0 ? QChar(char16_t(0x0410 + (b - 0xC0)))
                             : QChar(kWindows1251Upper[b - 0x80]);
    }
    return text;
}

QString decodeByBomOrWindows1251(const QByteArray& bytes) {
    QString text;
    if (decodeByBomStrictly(bytes, &text))
        return text;
    // Reached only when strict decoding failed. A mark still settles the encoding, so a damaged
    // marked file keeps its readable parts instead of being read as single bytes.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith("\xEF\xBB\xBF"))
        return decodeByBom(bytes);
    return decodeWindows1251(bytes);
}

QString decodeByBom(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return d.decode(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return d.decode(QByteArrayView(bytes).sliced(2));
    }
    return decodeUtf8(bytes);
}

// On failure *text is left untouched, so the caller may use it only after true.
bool decodeByBomStrictly(const QByteArray& bytes, QString* text) {
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    qsizetype mark = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        mark = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        mark = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        mark = 3;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    const QByteArrayView body = QByteArrayView(bytes).sliced(mark);
    // decode() returns a lazy object, and the conversion happens when it becomes a QString. With
    // auto here, hasError() below would be asked before anything was decoded.
    QString decoded = decoder.decode(body);
    // A UTF-16 file of an odd length lost its last byte: it is damaged, not text.
    if (decoder.hasError() || (encoding != QStringDecoder::Utf8 && body.size() % 2 != 0))
        return false;
    *text = std::move(decoded);
    return true;
}

QString visibleControls(const QString& text) {
    const auto hidden = [](char16_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
               (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    };
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return hidden(c.unicode()); }))
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!hidden(u))
            shown += c;
        else if (u <= 0xFF)
            shown += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

// Example: "a\r\n\nb" gives "a", "" and "b", because CR LF counts as one break and the LF after it
// ends an empty line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == '\r' || c == '\n') {
            lines << text.mid(start, i - start);
            if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    // After a final line end start equals n and nothing is added. Empty text therefore gives an
    // empty list, not a list with one empty line.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace velmora::text
