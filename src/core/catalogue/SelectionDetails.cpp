/*
 * Turns the selected tree node into the texts and flags that the details bar and the status panels
 * show. DescribeSelection starts from the nothing-selected state, fills in the record's values
 * through the text helpers, enables the link for a connection that is not blank, and last of all
 * withdraws it again for removed entries. No state is kept between calls.
 */
#include "core/catalogue/SelectionDetails.h"

#include "core/catalogue/TreeFill.h"

#include "core/cache/FormatByteSize.h"
#include "core/launch/ConnectionMask.h"
#include "core/settings/Blank.h"

namespace velmora::catalogue {

namespace {

QString sizeText(const QString& caption, qint64 size) {
    return caption + (size < 0 ? QStringLiteral("N/A") : cache::FormatByteSize(size));
}

} // namespace

QString BaseSizeText(qint64 size) {
    return sizeText(QStringLiteral("Размер ИБ: "), size);
}

QString CacheSizeText(qint64 size, bool pending) {
    // The sizes are measured in the background: until the size arrives, a zero would be a lie.
    if (pending)
        return QStringLiteral("Размер кэш: вычисляется…");
    return sizeText(QStringLiteral("Размер кэш: "), size);
}

QString LastRunText(const QDateTime& lastRun) {
    if (isZeroOrEarlier(lastRun))
        return QStringLiteral("Последний запуск: <не запускалась>");
    return QStringLiteral("Последний запуск: ") +
           lastRun.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

SelectionDetails DescribeSelection(const TreeNode* node, int position, bool cacheSizePending) {
    SelectionDetails details;
    details.linkText = QString::fromUtf8(kChooseConfiguration);
    details.panels[0] = details.linkText;
    if (!node || position <= 0 || !node->record)
        return details;

    const TMyRec& rec = *node->record;
    // Replaces the placeholder set above, so that text stays in the panel only on the early
    // return.
    details.panels[0] = rec.DBID;
    details.panels[1] = BaseSizeText(rec.BASESIZE);
    details.panels[2] = CacheSizeText(rec.CASHESIZE, cacheSizePending);
    // A password inside a connection string is never shown on the screen.
    details.linkText = launch::MaskConnectionSecrets(rec.CONNECT);
    details.connect = rec.CONNECT;
    if (!settings::IsBlank(rec.CONNECT)) {
        details.lastRunText = LastRunText(rec.LASTDATE);
        details.linkEnabled = true;
        details.infobaseSelected = true;
    }
    // Has to come after the block above: a removed configuration's connection is not blank, so its
    // link has just been enabled. infobaseSelected stays true.
    if (rec.CONNECT == QLatin1String(kRemovedGroupConnect) ||
        rec.VERSION == QLatin1String(kRemovedVersion))
        details.linkEnabled = false;
    return details;
}

} // namespace velmora::catalogue
