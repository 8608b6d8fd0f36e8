#pragma once

#include "core/catalogue/DataTree.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace velmora::catalogue {

// What the details bar and the status bar show for the selected node of a tree, and whether an
// infobase counts as selected (which enables the launch actions, the actions button and the
// cache folder items).
struct SelectionDetails {
    QString linkText; // the connection link: the connection string, passwords masked
    QString connect;  // the connection string itself, for opening its folder
    bool linkEnabled = false;
    QString lastRunText;           // the last-run line
    std::array<QString, 3> panels; // status panels 0..2: the ID, the base size, the cache size
    bool infobaseSelected = false;
};

// The text of the link, of status panel 0 and of nothing selected.
inline constexpr const char* kChooseConfiguration = "Выберите конфигурацию";

// The details of a node at an absolute position in its tree (nullptr for none). Nothing counts
// as selected for the first node of a tree, a node without a record or one whose connection
// string is blank (a group). The removed-configurations group and the removed configurations
// count as selected but their link is disabled. cacheSizePending: the cache size is still being
// measured, so the stored value means nothing yet.
SelectionDetails DescribeSelection(const TreeNode* node, int position, bool cacheSizePending);

// "Размер ИБ: N/A" for a negative size, else "Размер ИБ: " and the formatted size.
QString BaseSizeText(qint64 size);
// "Размер кэш: N/A", "Размер кэш: " and the size, or the measuring text while pending.
QString CacheSizeText(qint64 size, bool pending);
// "Последний запуск: <не запускалась>" for a date in 1899 or earlier, else the date and time as
// dd.mm.yyyy hh:nn:ss.
QString LastRunText(const QDateTime& lastRun);

} // namespace velmora::catalogue
