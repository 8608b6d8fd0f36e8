/*
 * Builds the names that identify quick-launch entries and reads the generation and position back
 * out of them, so the builders and the readers must keep the same layout.
 */
#include "QuickLaunchNames.h"

namespace velmora::favorites {

namespace {

QString withoutAccelerators(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

QString QuickLaunchSeparatorName(int generation) {
    return QStringLiteral("Separator%1").arg(generation);
}

QString QuickLaunchItemName(int generation, int position) {
    return QStringLiteral("V%1N%2").arg(generation).arg(position);
}

QString QuickLaunchCaption(int generation, const QString& name) {
    // The name is appended rather than passed to arg(), so a "%1" inside it stays as it is.
    return QStringLiteral("[%1] ").arg(generation) + name;
}

bool BelongsToQuickLaunchBlock(const QString& name, int generation) {
    return name.startsWith(QStringLiteral("V%1").arg(generation)) ||
           name.startsWith(QuickLaunchSeparatorName(generation));
}

bool SameQuickLaunchName(const QString& a, const QString& b) {
    return withoutAccelerators(a).compare(withoutAccelerators(b), Qt::CaseInsensitive) == 0;
}

std::optional<int> QuickLaunchPosition(const QString& name) {
    bool ok = false;
    // Skips "V", two digits and "N", which assumes a two-digit generation; "Separator83" leaves
    // "rator83" and gives none.
    const int position = name.mid(4).toInt(&ok);
    if (!ok || position < 0)
        return std::nullopt;
    return position;
}

int QuickLaunchGeneration(int tag, const QString& name) {
    return tag != 0 ? tag : name.mid(1, 2).toInt();
}

} // namespace velmora::favorites
