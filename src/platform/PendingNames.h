#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace velmora::platform {

// The hidden temporary name a PendingFile gives its file for a target named base (bytes as the
// file system spells them): "." + base + "." + eight random characters of [a-z0-9] + ".tmp".
QByteArray pendingFileName(const QByteArray& base);

// Recognises the temporary files PendingFile leaves behind for targets whose file name matches
// a pattern (anchored: the whole name must match).
class PendingLeftoverNames {
public:
    explicit PendingLeftoverNames(const QRegularExpression& targetName);
    bool matches(const QString& fileName) const;

private:
    QRegularExpression target_;
};

// Random characters of [a-z0-9] for fresh names (one case: names differing in case alone are
// the same name on some file systems).
QByteArray randomNameCharacters(int count);

} // namespace velmora::platform
