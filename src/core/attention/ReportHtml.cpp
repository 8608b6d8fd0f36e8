/*
 * Turns an InfobaseReport into one HTML page built up in a single string. ReportHtml writes the
 * head, the totals, the two bar charts and the table in page order, and the helpers return
 * finished fragments for it to append. The report is only read and nothing is kept between calls.
 * Names, groups, reasons and the other free text of a row go through HtmlText before they enter
 * markup, while titles, ids and colours are constants of this code and go in unescaped.
 */
#include "ReportHtml.h"

#include "core/attention/InfobaseReport.h"
#include "core/cache/FormatByteSize.h"
#include "core/text/TextDecoding.h"

namespace velmora::attention {

namespace {

// The bar colours; the page's tests look for them in a rendered image.
constexpr char kDatabaseBar[] = "#1f6fb4";
constexpr char kCacheBar[] = "#d9730d";
constexpr int kChartRows = 10;
// The width of a chart and of its caption column, in SVG units.
constexpr int kChartWidth = 1000;
constexpr int kLabelWidth = 330;
constexpr int kValueWidth = 110;
// A bar and its gap make a step of 30 units per row, which chart uses both for the height of the
// picture and for moving down it.
constexpr int kBarHeight = 22;
constexpr int kBarGap = 8;

// The class names here (care, text, num, date, first, chart) are written by tableRow, chart and
// ReportHtml, so a rename has to be made on both sides. The print block comes last because it
// overrides screen rules of equal weight above it.
const char kStyle[] = R"(
:root { color-scheme: light; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 14px;
       color: #1d1d1d; background: #ffffff; margin: 24px; }
h1 { font-size: 24px; margin: 0 0 6px; }
h2 { font-size: 18px; margin: 24px 0 8px; }
.made { color: #555555; margin: 0 0 12px; }
.totals { display: flex; flex-wrap: wrap; gap: 12px; list-style: none; padding: 0; margin: 0; }
.totals li { border: 1px solid #d0d7de; border-radius: 6px; padding: 8px 14px; background: #f6f8fa; }
.totals b { display: block; font-size: 20px; }
.totals .care b { color: #b3261e; }
svg.chart { width: 100%; max-width: 1000px; height: auto; display: block; }
svg.chart text { font-size: 13px; fill: #1d1d1d; }
.none { color: #555555; font-style: italic; }
.table-wrap { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; font-size: 13px; }
th, td { border: 1px solid #d0d7de; padding: 4px 6px; text-align: left; vertical-align: top; }
td.text { overflow-wrap: anywhere; }
th { background: #eef1f4; }
td.date { white-space: nowrap; }
td.num { text-align: right; white-space: nowrap; }
tr.care td { background: #fff4f2; }
td ul { margin: 0; padding-left: 16px; color: #b3261e; }
@media print {
  body { margin: 0; font-size: 11px; }
  section { break-before: page; page-break-before: always; }
  section.first { break-before: auto; page-break-before: auto; }
  .table-wrap { overflow: visible; }
  table { font-size: 9px; table-layout: auto; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  svg.chart { max-width: 100%; }
}
)";

// An invalid date gives an empty string, so a caller that wants a word in its place tests the date
// first, as tableRow does for the last start.
QString dateText(const QDateTime& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

// Only a negative size, such as the -1 of an infobase that is not a file one, becomes a dash; 0 is
// formatted as a real size.
QString sizeText(qint64 size) {
    return size < 0 ? QStringLiteral("—") : cache::FormatByteSize(size);
}

// A caption cut to fit the chart's caption column; the whole text stays in the bar's tooltip.
QString shortCaption(const QString& caption) {
    // The limit counts the ellipsis: a caption of 41 characters becomes its first 39 and the
    // ellipsis, while one of 40 stays whole.
    constexpr int kMax = 40;
    return caption.size() > kMax ? caption.left(kMax - 1) + QChar(0x2026) : caption;
}

// This and cacheSize are plain functions because chart and LargestRows take the measure as a
// function pointer.
qint64 databaseSize(const ReportRow& r) {
    return r.databaseSize;
}
qint64 cacheSize(const ReportRow& r) {
    return r.cacheSize;
}

// The size function both ranks the rows and sets the bar lengths, so the order and the picture
// agree. The title and id are inserted unescaped and must hold no markup characters.
QString chart(const InfobaseReport& report, qint64 (*size)(const ReportRow&), const char* colour,
              const QString& title, const QString& id) {
    const QVector<const ReportRow*> rows = LargestRows(report, size, kChartRows);
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(title);
    // Returning here keeps rows.first() below from being called on an empty list. LargestRows
    // leaves out values of 0 or less, so the divisor taken from the first row is above zero.
    if (rows.isEmpty())
        return out + QStringLiteral("<p class=\"none\">Нет данных.</p>\n");
    // One gap above each bar and one below the last: three rows give 3 * 30 + 8 = 98 units.
    const int height = int(rows.size()) * (kBarHeight + kBarGap) + kBarGap;
    // 1000 - 330 - 110 leaves 560 units for the longest bar; the last 110 are for the value
    // written after it.
    const int barSpace = kChartWidth - kLabelWidth - kValueWidth;
    const double largest = double(size(*rows.first()));
    // Each arg() call fills the lowest place number left, so the four values must stay in this
    // order.
    out += QStringLiteral("<svg class=\"chart\" id=\"%1\" viewBox=\"0 0 %2 %3\" role=\"img\" "
                          "aria-label=\"%4\">\n")
               .arg(id)
               .arg(kChartWidth)
               .arg(height)
               .arg(title);
    int y = kBarGap;
    for (const ReportRow* row : rows) {
        const qint64 value = size(*row);
        // Half of the largest value gives 280 units. A thousandth gives 0.56, which truncates to
        // 0, so the minimum of 2 keeps the bar visible. The ratio is taken in double because an
        // integer division would give 0 for each value below the largest.
        const int width = std::max(2, int(barSpace * (double(value) / largest)));
        // The y of SVG text is its baseline, so it lies a little below the bar's centre: 8 + 11 +
        // 5 = 24 for the first row.
        const int middle = y + kBarHeight / 2 + 5;
        // One pass of arg(): a caption holding "%2" is never taken for a place of its own.
        out += QStringLiteral("<g><title>%1</title>"
                              "<text x=\"%2\" y=\"%3\" text-anchor=\"end\">%4</text>"
                              "<rect class=\"bar\" x=\"%5\" y=\"%6\" width=\"%7\" "
                              "height=\"%8\" fill=\"%9\"/>")
                   .arg(HtmlText(row->caption), QString::number(kLabelWidth - 8),
                        QString::number(middle), HtmlText(shortCaption(row->caption)),
                        QString::number(kLabelWidth), QString::number(y), QString::number(width),
                        QString::number(kBarHeight), QLatin1String(colour));
        // The value stands 6 units after its own bar; for the longest bar that is 330 + 560 + 6 =
        // 896, inside the width of 1000.
        out += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text></g>\n")
                   .arg(QString::number(kLabelWidth + width + 6), QString::number(middle),
                        cache::FormatByteSize(value));
        y += kBarHeight + kBarGap;
    }
    return out + QStringLiteral("</svg>\n");
}

// Without hasBackup the entry holds only defaults, so the flag is tested before anything is read
// from it. The kind is text read from a catalogue file and is therefore escaped.
QString backupCell(const ReportRow& r) {
    if (!r.hasBackup)
        return QStringLiteral("нет");
    return QStringLiteral("%1, %2, %3")
        .arg(dateText(r.lastBackup.ended), HtmlText(r.lastBackup.kind),
             cache::FormatByteSize(r.lastBackup.size));
}

// Gives ten cells, which must stay in the order of the headings in ReportHtml. The list of reasons
// is markup already, with each text escaped as it is added, so it goes into the last cell as it
// is; a row without reasons gets an empty cell.
QString tableRow(const ReportRow& r) {
    QString reasons;
    if (!r.reasons.isEmpty()) {
        reasons = QStringLiteral("<ul>");
        for (const AttentionReason& reason : r.reasons)
            reasons += QStringLiteral("<li data-kind=\"%1\">%2</li>")
                           .arg(AttentionKindName(reason.kind), HtmlText(reason.text));
        reasons += QStringLiteral("</ul>");
    }
    // The remainder by ten is the digit after the point, so generation 83 is shown as 8.3. The
    // places 1 to 9 are filled in one call, so a caption holding a percent sign and a digit is not
    // taken for a place.
    return QStringLiteral(
               "<tr class=\"%1\"><td class=\"text\">%2</td><td "
               "class=\"text\">%3</td><td>%4</td><td>%5</td>"
               "<td class=\"num\">%6</td><td class=\"num\">%7</td><td class=\"date\">%8</td>"
               "<td>%9</td>")
               .arg(r.reasons.isEmpty() ? QStringLiteral("row") : QStringLiteral("row care"),
                    HtmlText(r.caption), HtmlText(r.group),
                    QStringLiteral("8.%1").arg(r.generation % 10), KindText(r.kind),
                    sizeText(r.databaseSize), sizeText(r.cacheSize),
                    r.lastStart.isValid() ? dateText(r.lastStart) : QStringLiteral("никогда"),
                    backupCell(r)) +
           QStringLiteral("<td>%1</td><td>%2</td></tr>\n")
               .arg(HtmlText(UpdateStatusText(r.update)), reasons);
}

} // namespace

QString HtmlText(const QString& text) {
    // Control characters are replaced first, so whatever the replacement contains is escaped by
    // the loop as well.
    const QString visible = text::visibleControls(text);
    QString out;
    out.reserve(visible.size() + visible.size() / 8);
    // One pass over the input: the ampersand of a reference just written is not looked at again,
    // so "<" becomes "&lt;" and not "&amp;lt;".
    for (const QChar c : visible) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray ReportHtml(const InfobaseReport& report) {
    const QString title = QStringLiteral("Состояние информационных баз");
    // All three values go in with one call, so the percent signs of the style sheet are not
    // searched for places.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n"
                                  "<meta charset=\"utf-8\">\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, "
                                  "initial-scale=1\">\n<title>%1 — %2</title>\n<style>%3</style>\n"
                                  "</head>\n<body>\n")
                       .arg(title, dateText(report.made), QString::fromUtf8(kStyle));
    html += QStringLiteral("<header>\n<h1>%1</h1>\n<p class=\"made\">Отчет составлен %2</p>\n"
                           "<ul class=\"totals\">\n")
                .arg(title, dateText(report.made));
    // The two counts fill places 1 and 2 before the joint call fills 3 and 4. needCare counts the
    // rows with a reason, the same condition that gives a table row its care class, so the number
    // matches the highlighted rows.
    html += QStringLiteral("<li>Информационных баз<b id=\"count\">%1</b></li>\n"
                           "<li class=\"care\">Требуют внимания<b id=\"care\">%2</b></li>\n"
                           "<li>Размер баз<b>%3</b></li>\n<li>Размер кэша<b>%4</b></li>\n"
                           "</ul>\n</header>\n")
                .arg(report.rows.size())
                .arg(report.needCare())
                .arg(cache::FormatByteSize(report.databaseTotal()),
                     cache::FormatByteSize(report.cacheTotal()));
    // The class first exempts this section from the page break in print, so the charts follow the
    // header on the same page.
    html += QStringLiteral("<section class=\"first\" id=\"charts\">\n");
    html += chart(report, databaseSize, kDatabaseBar, QStringLiteral("Самые большие базы"),
                  QStringLiteral("largest-databases"));
    html += chart(report, cacheSize, kCacheBar, QStringLiteral("Самые большие кэши"),
                  QStringLiteral("largest-caches"));
    html += QStringLiteral("</section>\n<section id=\"all\">\n<h2>Все информационные базы</h2>\n"
                           "<div class=\"table-wrap\">\n<table>\n<thead><tr><th>Название</th>"
                           "<th>Группа</th><th>Поколение</th><th>Вид</th><th>База</th>"
                           "<th>Кэш</th><th>Последний запуск</th><th>Последняя хорошая копия</th>"
                           "<th>Обновление</th><th>Требует внимания</th></tr></thead>\n<tbody>\n");
    for (const ReportRow& r : report.rows)
        html += tableRow(r);
    html += QStringLiteral("</tbody>\n</table>\n</div>\n</section>\n</body>\n</html>\n");
    // The encoding must stay the one named by the charset in the head.
    return html.toUtf8();
}

} // namespace velmora::attention
