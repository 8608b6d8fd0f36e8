#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::settings {

// The catalogue of known applied configurations: country code sections, configuration keys and
// their captions, in their fixed order.
QByteArray configIdSeed();
// The known launch keys of the platform with their descriptions, section "KEYS".
QByteArray cmdKeysSeed();

// Writes a seed to fileName only when no file of that name exists. Returns false (with error
// filled when given) when the file was missing and could not be written; an existing file is
// never touched.
bool writeSeedIfMissing(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

} // namespace velmora::settings
