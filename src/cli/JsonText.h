#pragma once

#include <QString>
#include <QStringList>

namespace velmora::cli {

// JSON text written by hand so that keys come out in the documented order (QJsonObject sorts
// them). A JSON string literal with every character that needs it escaped.
QString jsonString(const QString& text);
// The same literal added to the end of out.
void appendJsonString(QString& out, QStringView text);
// A JSON array of strings.
QString jsonStringArray(const QStringList& items);

} // namespace velmora::cli
