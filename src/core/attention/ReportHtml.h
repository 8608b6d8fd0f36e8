#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::attention {

struct InfobaseReport;

// Text from outside (a name, a path, a group) as HTML text: control characters shown as escapes
// (text::visibleControls) and & < > " ' as character references, so nothing in it can become
// markup, in an element or in a quoted attribute.
QString HtmlText(const QString& text);

// The report as one self-contained HTML page in UTF-8: nothing is loaded from elsewhere (inline
// CSS, bar charts as inline SVG). A header with the date and the totals, bar charts of the ten
// largest databases and the ten largest caches, and the table of every infobase with its reasons.
// Printable: each section starts a page and the table is never cut at the side.
QByteArray ReportHtml(const InfobaseReport& report);

} // namespace velmora::attention
