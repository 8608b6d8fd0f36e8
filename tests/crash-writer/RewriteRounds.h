#pragma once

#include <QString>

namespace velmora::test {

// What round n of the crash writer stores. The padding makes each file large enough that it is
// written in many pieces, so a kill in the middle of a write would leave a visibly partial file.
inline constexpr char kRewriteId[] = "aaaaaaaa-0000-0000-0000-00000000c0de";

inline QString rewriteRoundMark(int n) {
    return QStringLiteral("/N\"round %1\"").arg(n);
}

inline QString rewritePadding(int n) {
    QString text;
    text.reserve(96 * 1024);
    for (int i = 0; text.size() < 96 * 1024; ++i)
        text += QString::number((n * 7919 + i) % 100000, 36) + QLatin1Char('.');
    return text;
}

} // namespace velmora::test
