// The HTML report: one page with nothing loaded from elsewhere, every outside text escaped, the
// ten largest databases and caches as bars, every infobase in the table, a print layout.
#include "core/attention/ReportHtml.h"
#include "core/attention/InfobaseReport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace velmora::attention;

namespace {

// Holds the five characters HTML treats specially, a control character, and "%2", which is a place
// marker for QString::arg. A page built by filling such markers one after another would replace
// the caption's own "%2", so the tests expect it to come out unchanged.
const QString kHostile = "<script>alert(\"x&y\")</script>'\x01%2";

// Sizes grow with the index, so the last row is the largest: row i has a database of (i + 1) *
// 1000 and a cache of i * 10. Odd rows carry a reason for attention, which makes 7 of 14. Row 0
// alone has the hostile caption and group.
InfobaseReport report(int count) {
    InfobaseReport r;
    r.made = QDateTime(QDate(2026, 12, 18), QTime(9, 30));
    for (int i = 0; i < count; ++i) {
        ReportRow row;
        row.id = QStringLiteral("id-%1").arg(i);
        row.caption = i == 0 ? kHostile : QStringLiteral("База %1").arg(i);
        row.group = i == 0 ? QStringLiteral("/A&B/\"Q\"") : QStringLiteral("/");
        row.kind = InfobaseKind::File;
        row.databaseSize = (i + 1) * 1000;
        row.cacheSize = i * 10;
        if (i % 2)
            row.reasons << AttentionReason{AttentionKind::NeverStarted,
                                           QStringLiteral("ни разу не запускалась")};
        r.rows << row;
    }
    return r;
}

QString html(const InfobaseReport& r) {
    return QString::fromUtf8(ReportHtml(r));
}

// The part of the page between the opening tag with this id and the next "</svg>".
QString chartOf(const QString& page, const QString& id) {
    // An id that is not on the page gives an empty string, so the bar counts taken from it are 0
    // and the test fails there.
    const qsizetype start = page.indexOf(QStringLiteral("id=\"%1\"").arg(id));
    if (start < 0)
        return {};
    return page.mid(start, page.indexOf("</svg>", start) - start);
}

} // namespace

TEST(ReportHtml, IsOneSelfContainedRussianPage) {
    const QString page = html(report(3));
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>\n<html lang=\"ru\">"));
    EXPECT_TRUE(page.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(page.contains("@media print"));
    EXPECT_TRUE(page.contains("page-break-before: always"));
    // The search ignores case and covers the whole page, styles included. "//" also catches
    // addresses written without a scheme.
    for (const char* outside : {"<script", "<link", "<img", "<iframe", "src=", "href=", "url(",
                                "@import", "http:", "https:", "//"})
        EXPECT_FALSE(page.contains(QLatin1String(outside), Qt::CaseInsensitive)) << outside;
}

TEST(ReportHtml, OutsideTextIsEscapedEverywhere) {
    const QString page = html(report(2));
    // The control character is turned into the visible text \x01 rather than dropped, and "%2"
    // stays as it was.
    const QString escaped = "&lt;script&gt;alert(&quot;x&amp;y&quot;)&lt;/script&gt;&#39;\\x01%2";
    // In the table, in the chart's caption and in its tooltip.
    EXPECT_GE(page.count(escaped), 3) << page.toStdString();
    EXPECT_TRUE(page.contains("/A&amp;B/&quot;Q&quot;"));
    EXPECT_FALSE(page.contains(QChar(0x01)));
    EXPECT_FALSE(page.contains("<script"));
}

TEST(ReportHtml, HtmlTextEscapesEachSpecialCharacter) {
    EXPECT_EQ(HtmlText("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    // Control characters become \x and two hex digits, line breaks included, so a caption stays on
    // one line.
    EXPECT_EQ(HtmlText("x\x1b[31my\ny"), "x\\x1b[31my\\x0ay");
    EXPECT_EQ(HtmlText(QString::fromUtf8("\u202eевреп")), "\\u202eевреп");
    EXPECT_EQ(HtmlText("Бухгалтерия"), "Бухгалтерия");
}

TEST(ReportHtml, ChartsShowTheTenLargestFirstAndTheTableEveryInfobase) {
    const QString page = html(report(14));
    const QString databases = chartOf(page, "largest-databases");
    const QString caches = chartOf(page, "largest-caches");
    EXPECT_EQ(databases.count("class=\"bar\""), 10);
    EXPECT_EQ(caches.count("class=\"bar\""), 10);
    EXPECT_LT(databases.indexOf("База 13"), databases.indexOf("База 12"));
    // Rows 4 to 13 have sizes from 5000 to 14000 and take the ten places; row 3 with 4000 comes
    // next.
    EXPECT_FALSE(databases.contains("База 3<")) << "the eleventh largest is left out";
    // The largest bar fills the bar space; the others are in proportion.
    static const QRegularExpression width("class=\"bar\" x=\"\\d+\" y=\"\\d+\" width=\"(\\d+)\"");
    QVector<int> widths;
    for (auto it = width.globalMatch(databases); it.hasNext();)
        widths << it.next().captured(1).toInt();
    ASSERT_EQ(widths.size(), 10);
    EXPECT_EQ(widths[0], 560);
    // The tenth bar is row 4: 5000 of the largest 14000, so 560 * 5 / 14 = 200.
    EXPECT_EQ(widths[9], 560 * 5 / 14);
    // The class is left open in the search text, so plain rows and "row care" rows are both
    // counted.
    EXPECT_EQ(page.count("<tr class=\"row"), 14);
    EXPECT_EQ(page.count("<tr class=\"row care\""), 7);
    EXPECT_TRUE(page.contains("<b id=\"count\">14</b>"));
    EXPECT_TRUE(page.contains("<b id=\"care\">7</b>"));
}

TEST(ReportHtml, AnEmptyReportSaysSo) {
    const QString page = html(report(0));
    EXPECT_EQ(page.count("Нет данных."), 2);
    EXPECT_EQ(page.count("<tr class=\"row"), 0);
}
