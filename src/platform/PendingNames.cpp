/*
 * Makes random hidden names for temporary files and recognises them later, so the shape in matches
 * must change together with pendingFileName.
 */
#include "platform/PendingNames.h"

#include <QRandomGenerator>

namespace velmora::platform {

QByteArray randomNameCharacters(int count) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray chars(count, 'x');
    // sizeof counts the terminating null, so the bound is 36 and the index runs from 0 to 35.
    for (char& c : chars)
        c = alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
    return chars;
}

QByteArray pendingFileName(const QByteArray& base) {
    return "." + base + '.' + randomNameCharacters(8) + ".tmp";
}

PendingLeftoverNames::PendingLeftoverNames(const QRegularExpression& targetName)
    : target_(QRegularExpression::anchoredPattern(targetName.pattern()),
              targetName.patternOptions()) {}

bool PendingLeftoverNames::matches(const QString& fileName) const {
    // The shape pendingFileName gives.
    static const QRegularExpression shape(QStringLiteral("^\\.(.+)\\.[a-z0-9]{8}\\.tmp$"));
    // The greedy group keeps dots of the target's name: ".a.b.12345678.tmp" gives "a.b".
    const QRegularExpressionMatch m = shape.match(fileName);
    return m.hasMatch() && target_.match(m.captured(1)).hasMatch();
}

} // namespace velmora::platform
