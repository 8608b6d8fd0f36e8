#include "platform/desktop/GlobalHotKeys.h"

#include <QCoreApplication>

// After the header, whose key names <windows.h> defines as macros of the same values.
#include <windows.h>

namespace velmora::desktop {

GlobalHotKeys::GlobalHotKeys(QObject* parent)
    : QObject(parent) {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotKeys::~GlobalHotKeys() {
    removeAll();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

quint16 GlobalHotKeys::AddHotKey(quint16 modifiers, quint16 vk) {
    const std::wstring name = atomName(modifiers, vk).toStdWString();
    // While we hold the key we hold a reference to its atom, so finding the atom finds the key.
    if (const ATOM held = GlobalFindAtomW(name.c_str()); held != 0 && isRegistered(held))
        return held;
    const ATOM atom = GlobalAddAtomW(name.c_str());
    if (atom == 0)
        return 0;
    // For this thread rather than a window: WM_HOTKEY then reaches the event loop whatever windows
    // exist, are hidden or are made again.
    if (!RegisterHotKey(nullptr, atom, modifiers, vk)) {
        GlobalDeleteAtom(atom);
        return 0;
    }
    grabs_ << Grab{atom, modifiers, {}};
    return atom;
}

void GlobalHotKeys::ungrab(const Grab& grab) {
    UnregisterHotKey(nullptr, grab.id);
    GlobalDeleteAtom(ATOM(grab.id));
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "windows_generic_MSG")
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    // Keys registered for the thread come without a window.
    if (msg->message != WM_HOTKEY || msg->hwnd != nullptr || !isRegistered(quint16(msg->wParam)))
        return false;
    // Handled after the message is done, since the handler may open dialogs of its own.
    const quint16 id = quint16(msg->wParam);
    QMetaObject::invokeMethod(
        this, [this, id] { emit activated(id); }, Qt::QueuedConnection);
    return true;
}

} // namespace velmora::desktop
