#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

namespace velmora::desktop {

// Modifier flags and key codes as the hot-key identifiers count them.
inline constexpr quint16 MOD_ALT = 0x0001;
inline constexpr quint16 MOD_CONTROL = 0x0002;
inline constexpr quint16 MOD_SHIFT = 0x0004;
inline constexpr quint16 VK_SNAPSHOT = 0x2C;
inline constexpr quint16 VK_F9 = 0x78;

// System-wide hot keys of the desktop session. On X11 each key is a grab on the root window: every
// keycode that produces the key, each with the NumLock and CapsLock variants of the modifiers, all
// grabbed with checked requests so that a key held by another client is refused at once. The grab
// result is the registered state. Without X11 (offscreen, Wayland) every key is refused.
class GlobalHotKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotKeys(QObject* parent = nullptr);
    ~GlobalHotKeys() override;

    // The name a key is known by: "HotKeyStarter" + decimal (vk + modifiers), e.g.
    // HotKeyStarter126.
    static QString atomName(quint16 modifiers, quint16 vk);

    // Registers the key and returns its identifier (vk + modifiers, never 0), or 0 when the key
    // cannot be had (held by another program, no X11, unknown key). A key already registered here
    // returns its identifier again.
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
        quint16 modifiers; // X modifier mask without the NumLock/CapsLock variants
        QVector<quint8> keycodes;
    };
    struct X11;

    void ungrab(const Grab& grab);

    std::unique_ptr<X11> x11_;
    QVector<Grab> grabs_;
};

} // namespace velmora::desktop
