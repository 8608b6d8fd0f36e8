/*
 * Hands the style name unchanged to applyStyleByName, which does the work.
 */
#include "Styles.h"

#include "StyleThemes.h"

namespace velmora::gui {

void applyStyle(const QString& styleName) {
    applyStyleByName(styleName);
}

} // namespace velmora::gui
