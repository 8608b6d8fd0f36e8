#include "Styles.h"

namespace velmora::gui {

void applyStyle(const QString& styleName) {
    Q_UNUSED(styleName);
}

} // namespace velmora::gui
