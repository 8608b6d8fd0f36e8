/*
 * Holds the list-keeping common to both platforms: a key leaves grabs_ only together with its
 * ungrab, and lookups here go by id.
 */
#include "platform/desktop/GlobalHotKeys.h"

namespace velmora::desktop {

QString GlobalHotKeys::atomName(quint16 modifiers, quint16 vk) {
    return QStringLiteral("HotKeyStarter") + QString::number(vk + modifiers);
}

void GlobalHotKeys::RemoveHotKey(quint16 id) {
    for (qsizetype i = 0; i < grabs_.size(); ++i) {
        if (grabs_[i].id == id) {
            ungrab(grabs_[i]);
            grabs_.removeAt(i);
            return;
        }
    }
}

void GlobalHotKeys::removeAll() {
    // Looking up the first entry's own id always removes an entry, so the loop ends.
    while (!grabs_.isEmpty())
        RemoveHotKey(grabs_.first().id);
}

bool GlobalHotKeys::isRegistered(quint16 id) const {
    for (const Grab& g : grabs_)
        if (g.id == id)
            return true;
    return false;
}

} // namespace velmora::desktop
