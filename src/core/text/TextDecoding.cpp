#include "TextDecoding.h"

#include <QStringDecoder>

namespace velmora::text {

QString decodeUtf8(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return QString::fromUtf8(view);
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
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    const QByteArrayView body = QByteArrayView(bytes).sliced(mark);
    QString decoded = decoder.decode(body);
    // A UTF-16 file of an odd length lost its last byte: it is damaged, not text.
    if (decoder.hasError() || (encoding != QStringDecoder::Utf8 && body.size() % 2 != 0))
        return false;
    *text = std::move(decoded);
    return true;
}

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
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace velmora::text
