#include "platform/desktop/GlobalHotKeys.h"
#include "X11Session.h"

#include <QVector>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

using namespace velmora::desktop;
using velmora::test::X11Session;

namespace {

constexpr quint16 kCtrlShift = MOD_CONTROL | MOD_SHIFT;

// Another X client on its own connection, as a second program would be.
class OtherClient {
public:
    OtherClient()
        : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    // The grabs are given back and the server has done so before the connection goes: a closed
    // connection's grabs are released whenever the server gets to it, which may be after the
    // next test already asked for the same key.
    ~OtherClient() {
        xcb_ungrab_key(c_, XCB_GRAB_ANY, root_, XCB_MOD_MASK_ANY);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        xcb_disconnect(c_);
    }

    // Grabs Ctrl+Shift with the key's first keycode; true when the server granted it.
    bool grab(xcb_keysym_t keysym) {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        const auto cookie =
            xcb_grab_key_checked(c_, 1, root_, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, code,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(c_, cookie);
        std::free(error);
        return code != 0 && error == nullptr;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

constexpr xcb_keysym_t kF9 = 0xffc6;
constexpr xcb_keysym_t kPrint = 0xff61;

} // namespace

TEST(GlobalHotKeys, IdentifiersCarryTheAtomNames) {
    EXPECT_EQ(GlobalHotKeys::atomName(kCtrlShift, VK_F9), "HotKeyStarter126");
    EXPECT_EQ(GlobalHotKeys::atomName(kCtrlShift, VK_SNAPSHOT), "HotKeyStarter50");
}

TEST(GlobalHotKeys, RegisteredKeysAreHeldUntilReleased) {
    GlobalHotKeys keys;
    EXPECT_EQ(keys.AddHotKey(kCtrlShift, VK_F9), 126);
    EXPECT_EQ(keys.AddHotKey(kCtrlShift, VK_SNAPSHOT), 50);
    {
        OtherClient other;
        EXPECT_FALSE(other.grab(kF9));
        EXPECT_FALSE(other.grab(kPrint));
    }
    keys.removeAll();
    EXPECT_FALSE(keys.isRegistered(126));
    OtherClient other;
    EXPECT_TRUE(other.grab(kF9)) << "released at the end";
}

TEST(GlobalHotKeys, AKeyHeldByAnotherProgramGivesZero) {
    OtherClient other;
    ASSERT_TRUE(other.grab(kPrint));
    GlobalHotKeys keys;
    EXPECT_EQ(keys.AddHotKey(kCtrlShift, VK_SNAPSHOT), 0);
    EXPECT_FALSE(keys.isRegistered(50));
    EXPECT_EQ(keys.AddHotKey(kCtrlShift, VK_F9), 126) << "the other key is still free";
}

TEST(GlobalHotKeys, PressingTheKeyReportsItsIdentifier) {
    GlobalHotKeys keys;
    ASSERT_EQ(keys.AddHotKey(kCtrlShift, VK_F9), 126);
    ASSERT_EQ(keys.AddHotKey(kCtrlShift, VK_SNAPSHOT), 50);
    QVector<quint16> spy;
    QObject::connect(&keys, &GlobalHotKeys::activated, [&](quint16 id) { spy << id; });
    ASSERT_TRUE(X11Session::xdotool({"key", "ctrl+shift+F9"}));
    ASSERT_TRUE(X11Session::waitFor([&] { return spy.count() >= 1; }));
    EXPECT_EQ(spy.at(0), 126);
    ASSERT_TRUE(X11Session::xdotool({"key", "ctrl+shift+Print"}));
    ASSERT_TRUE(X11Session::waitFor([&] { return spy.count() >= 2; }));
    EXPECT_EQ(spy.at(1), 50);
    ASSERT_TRUE(X11Session::xdotool({"key", "shift+F9"}));
    X11Session::syncWithServer(); // a grabbed key would have been delivered before the answer
    EXPECT_EQ(spy.count(), 2) << "other modifiers are not the hot key";
}
