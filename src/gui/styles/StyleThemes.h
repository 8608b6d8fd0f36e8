#pragma once

#include <QString>
#include <QStringList>

namespace velmora::gui {

// The six visual styles of the window, in the order of the style list on the settings page.
QStringList styleNames();
// The name for an index of that list, or an empty text for any other index.
QString styleNameForIndex(int index);
// Applies a style to the whole application (palette and style sheet). An unknown name changes
// nothing and gives false.
bool applyStyleByName(const QString& name);
// The style in effect, empty before the first one was applied.
QString activeStyleName();

} // namespace velmora::gui
