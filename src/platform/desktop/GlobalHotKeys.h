#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

namespace velmora::desktop {

// Modifier flags and key codes as the hot-key identifiers count them: Windows' own values, which
// <windows.h> defines as macros of the same names. Include it after this header.
inline constexpr quint16 MOD_ALT = 0x0001;
inline constexpr quint16 MOD_CONTROL = 0x0002;
inline constexpr quint16 MOD_SHIFT = 0x0004;
inline constexpr quint16 VK_SNAPSHOT = 0x2C;
inline constexpr quint16 VK_F9 = 0x78;

// System-wide hot keys of the desktop session.
// - Windows: each key is registered for this thread (RegisterHotKey) under the global atom of its
//   name (GlobalAddAtomW), which is its identifier; WM_HOTKEY comes through the application's
//   native event filter. A release unregisters the key and deletes the atom.
// - X11: each key is a grab on the root window: every keycode that produces the key, each with the
//   NumLock and CapsLock variants of the modifiers, all grabbed with checked requests so that a
//   key held by another client is refused at once. The grab result is the registered state.
//   Without X11 (offscreen, Wayland) every key is refused.
class GlobalHotKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotKeys(QObject* parent = nullptr);
    ~GlobalHotKeys() override;

    // The name a key is known by: "HotKeyStarter" + decimal (vk + modifiers), e.g.
    // HotKeyStarter126.
    static QString atomName(quint16 modifiers, quint16 vk);

    // Registers the key and returns its identifier (never 0: the atom on Windows, vk + modifiers
    // on X11), or 0 when the key cannot be had (held by another program, no X11, unknown key). A
    // key already registered here returns its identifier again.
    quint16 AddHotKey(quint16 modifiers, quint16 vk);
    // Releases a registered key; unknown identifiers are ignored.
    void RemoveHotKey(quint16 id);
    // Releases every key.
    void removeAll();
    bool isRegistered(quint16 id) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // A registered key was pressed.
    void activated(quint16 id);

private:
    struct Grab {
        quint16 id;
        quint16 modifiers;        // X11: the X modifier mask without the NumLock/CapsLock variants
        QVector<quint8> keycodes; // X11 only
    };

    void ungrab(const Grab& grab);

#ifndef Q_OS_WIN
    struct X11;
    std::unique_ptr<X11> x11_;
#endif
    QVector<Grab> grabs_;
};

} // namespace velmora::desktop
