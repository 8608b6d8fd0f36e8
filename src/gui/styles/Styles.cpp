/*
 * Forwards a style name to applyStyleByName and drops its result.
 */
#include "gui/styles/Styles.h"

#include "gui/styles/StyleThemes.h"

namespace velmora::gui {

void applyStyle(const QString& styleName) {
    applyStyleByName(styleName);
}

} // namespace velmora::gui
