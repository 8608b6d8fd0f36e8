/*
 * Translates between tab indexes and platform codes, with 8.2 as the answer for whatever matches
 * neither 8.3 nor 8.1.
 */
#include "gui/shared/InfobaseTabs.h"

#include <QTabWidget>

namespace velmora::gui {

int InfobaseTabs::commandGeneration() const {
    switch (PageControl1()->currentIndex()) {
    case Tab83:
        return 83;
    case Tab81:
        return 81;
    default:
        return 82;
    }
}

int InfobaseTabs::tabOf(int v8Version) {
    return v8Version == 83 ? Tab83 : v8Version == 81 ? Tab81 : Tab82;
}

} // namespace velmora::gui
