/*
 * Takes keys from the X server by grabbing them on the root window and turns their presses into
 * activated. AddHotKey translates the key to a keysym, then to keycodes, and asks for each with
 * four lock states; nativeEventFilter later matches presses against the modifiers and keycodes
 * kept in grabs_. Without an X11 connection x11_ stays empty, and the methods that need the server
 * check it first.
 */
#include "platform/desktop/GlobalHotKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace velmora::desktop {

namespace {

constexpr xcb_keysym_t kKeysymPrint = 0xff61;
constexpr xcb_keysym_t kKeysymF1 = 0xffbe;

xcb_keysym_t keysymOf(quint16 vk) {
    if (vk == VK_SNAPSHOT)
        return kKeysymPrint;
    // F9, 0x78, is 8 past F1 and gives 0xffbe + 8 = 0xffc6.
    if (vk >= 0x70 && vk <= 0x87) // F1..F24
        return kKeysymF1 + (vk - 0x70);
    // 'A', 0x41, becomes 0x61, the keysym of the small letter; digits keep their value.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk + (vk >= 'A' ? 0x20 : 0); // lower-case letters are the base keysyms
    return 0;
}

quint16 xModifiers(quint16 modifiers) {
    quint16 m = 0;
    if (modifiers & MOD_ALT)
        m |= XCB_MOD_MASK_1;
    if (modifiers & MOD_CONTROL)
        m |= XCB_MOD_MASK_CONTROL;
    if (modifiers & MOD_SHIFT)
        m |= XCB_MOD_MASK_SHIFT;
    return m;
}

// The same key with NumLock and CapsLock on or off.
constexpr quint16 kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                     XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Mod4 is kept although xModifiers never sets it, so a press with Mod4 held matches no key. Lock
// and Mod2 are left out, since their state must not matter.
constexpr quint16 kRelevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

} // namespace

struct GlobalHotKeys::X11 {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

GlobalHotKeys::GlobalHotKeys(QObject* parent)
    : QObject(parent) {
    auto* x11App = qApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11App || !x11App->connection())
        return;
    x11_ = std::make_unique<X11>();
    // The connection is Qt's own and only borrowed, so it is never closed here.
    x11_->connection = x11App->connection();
    const xcb_setup_t* setup = xcb_get_setup(x11_->connection);
    x11_->root = xcb_setup_roots_iterator(setup).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotKeys::~GlobalHotKeys() {
    removeAll();
    if (x11_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

quint16 GlobalHotKeys::AddHotKey(quint16 modifiers, quint16 vk) {
    const quint16 id = static_cast<quint16>(vk + modifiers);
    if (isRegistered(id))
        return id;
    const xcb_keysym_t keysym = keysymOf(vk);
    if (!x11_ || keysym == 0 || id == 0)
        return 0;

    Grab grab{id, xModifiers(modifiers), {}};
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(x11_->connection);
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym)) {
        // The list ends with XCB_NO_SYMBOL; a keycode that is listed twice is kept once.
        for (xcb_keycode_t* c = codes; *c != XCB_NO_SYMBOL; ++c)
            if (!grab.keycodes.contains(*c))
                grab.keycodes << *c;
        std::free(codes);
    }
    xcb_key_symbols_free(symbols);
    if (grab.keycodes.isEmpty())
        return 0;

    // Send every grab first, then collect the answers: an unchecked grab would report success
    // and the refusal would arrive later as an asynchronous error.
    QVector<xcb_void_cookie_t> cookies;
    for (const quint8 code : grab.keycodes)
        for (const quint16 lock : kLockVariants)
            cookies << xcb_grab_key_checked(x11_->connection, 1, x11_->root, grab.modifiers | lock,
                                            code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool refused = false;
    // Runs through every cookie even after a refusal, so that each answer is collected and each
    // error freed.
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(x11_->connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Some variants may have been granted although another was refused; a half-held key is
        // given back whole.
        ungrab(grab);
        return 0;
    }
    grabs_ << grab;
    return id;
}

void GlobalHotKeys::ungrab(const Grab& grab) {
    if (!x11_)
        return;
    // Ungrabbing only releases our own grabs; a key another client holds stays with it.
    for (const quint8 code : grab.keycodes)
        for (const quint16 lock : kLockVariants)
            xcb_ungrab_key(x11_->connection, code, x11_->root, grab.modifiers | lock);
    // Requests are only buffered until flushed; without this the key could stay taken for a while.
    xcb_flush(x11_->connection);
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!x11_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events that a client sent with SendEvent; it is masked off to compare the
    // type alone.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Ctrl+Shift with NumLock on arrives as 0x15 and becomes 0x05, the mask stored in the grab.
    const quint16 mods = key->state & kRelevantModifiers;
    for (const Grab& g : grabs_) {
        if (g.modifiers == mods && g.keycodes.contains(key->detail)) {
            // Handled after the event is done, since the handler may open dialogs of its own.
            const quint16 id = g.id;
            QMetaObject::invokeMethod(
                this, [this, id] { emit activated(id); }, Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}

} // namespace velmora::desktop
