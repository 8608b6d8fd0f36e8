// The Windows services of the platform layer against the real Windows API (run under Wine).
#include "core/MessageSink.h"
#include "core/params/PasswordProtection.h"
#include "platform/Autostart.h"
#include "platform/SecretStore.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/desktop/GlobalHotKeys.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

// After GlobalHotKeys.h, whose key names <windows.h> defines as macros of the same values.
#include <windows.h>

#include <dpapi.h>

namespace {

using velmora::desktop::GlobalHotKeys;
using velmora::platform::SingleInstance;
using velmora::platform::UnsealResult;

// Runs the event loop until done() or the bound; true when done() came true.
bool processUntil(const std::function<bool()>& done, int boundMs = 10000) {
    const QDeadlineTimer deadline(boundMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents();
    }
    return done();
}

QString uniqueName(const char* what) {
    return QStringLiteral("velmora-test-%1-%2").arg(GetCurrentProcessId()).arg(what);
}

std::wstring wide(const QString& s) {
    return s.toStdWString();
}

// ---- Stored passwords -------------------------------------------------------------------------

class RecordingSink : public velmora::MessageSink {
public:
    RecordingSink() { velmora::setMessageSink(this); }
    ~RecordingSink() override { velmora::setMessageSink(nullptr); }
    void showMessage(const QString& text) override { shown << text; }
    bool askQuestion(const QString&) override { return false; }
    QStringList shown;
};

QByteArray utf16le(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(WindowsSecretStore, PasswordsRoundTripThroughTheSystemsDataProtection) {
    for (const QString& password :
         {QStringLiteral("секрет"), QStringLiteral("p@ss w0rd"), QStringLiteral("x")}) {
        const QString stored = velmora::params::ProtectPassword(password);
        EXPECT_NE(stored, QString::fromLatin1(utf16le(password).toBase64()));
        EXPECT_EQ(velmora::params::UnprotectPassword(stored), password);
        // The stored form is Base64 of what the system's data protection itself opens.
        QByteArray blob = QByteArray::fromBase64(stored.toLatin1());
        DATA_BLOB in{DWORD(blob.size()), reinterpret_cast<BYTE*>(blob.data())};
        DATA_BLOB out{0, nullptr};
        ASSERT_TRUE(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr,
                                       CRYPTPROTECT_UI_FORBIDDEN, &out));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.pbData), int(out.cbData)),
                  utf16le(password));
        LocalFree(out.pbData);

        // The same through the store itself: the protected bytes are the UTF-16LE password.
        QByteArray plain;
        QString error;
        EXPECT_EQ(velmora::platform::unsealSecret(QByteArray::fromBase64(stored.toLatin1()), &plain,
                                                  &error),
                  UnsealResult::Opened)
            << error.toStdString();
        EXPECT_EQ(plain, utf16le(password));
    }
}

TEST(WindowsSecretStore, ForeignAndDamagedValuesFailCleanly) {
    QByteArray blob;
    QString error;
    ASSERT_TRUE(velmora::platform::sealSecret(utf16le("секрет"), &blob, &error))
        << error.toStdString();
    // Wine checks the blob's closing signature but not every byte before it: the last is altered.
    QByteArray altered = blob;
    altered[altered.size() - 1] = char(altered[altered.size() - 1] ^ 1);
    // What the Linux build stores: its magic, format version 1, a nonce and a sealed box.
    const QByteArray linuxValue =
        QByteArray("VLMS\x01", 5) + QByteArray(24, '\x11') + QByteArray(16 + 12, '\x22');
    const struct {
        const char* what;
        QByteArray bytes;
        UnsealResult expected;
    } cases[] = {
        {"sealed on Linux", linuxValue, UnsealResult::Failed},
        {"altered blob", altered, UnsealResult::Failed},
        {"blob cut short", blob.left(blob.size() / 2), UnsealResult::Failed},
        {"older form", utf16le("пароль"), UnsealResult::NotSealed},
        {"empty", QByteArray(), UnsealResult::NotSealed},
    };
    for (const auto& c : cases) {
        QByteArray plain = "untouched";
        QString reason;
        EXPECT_EQ(velmora::platform::unsealSecret(c.bytes, &plain, &reason), c.expected) << c.what;
        if (c.expected == UnsealResult::Failed) {
            EXPECT_EQ(plain, "untouched") << c.what;
            EXPECT_FALSE(reason.isEmpty()) << c.what;
        }
    }

    // Through the parameters' reading: no password, the message, never garbage.
    RecordingSink sink;
    EXPECT_EQ(velmora::params::UnprotectPassword(QString::fromLatin1(linuxValue.toBase64()),
                                                 velmora::params::UnprotectReport::MessageOnly),
              "");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith("Ошибка расшифровки строки!\r\n"));
}

// ---- Start with the session -------------------------------------------------------------------

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// HKEY_CURRENT_USER of this process points at a throw-away key while the object lives, so the
// tests never touch the prefix's real Run key; the key goes afterwards.
class RedirectedCurrentUser {
public:
    RedirectedCurrentUser() {
        subkey_ = L"Software\\VelmoraTests\\" + wide(uniqueName("hkcu"));
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &root_, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, root_), ERROR_SUCCESS);
    }
    ~RedirectedCurrentUser() {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(root_);
        RegDeleteTreeW(HKEY_CURRENT_USER, subkey_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VelmoraTests");
    }

private:
    std::wstring subkey_;
    HKEY root_ = nullptr;
};

// The Run value of the given name as the system reads it; empty when there is none.
QString runValue(const wchar_t* name, DWORD* type = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    wchar_t data[1024] = {};
    DWORD size = sizeof(data) - sizeof(wchar_t);
    const LONG rc =
        RegQueryValueExW(key, name, nullptr, type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? QString::fromWCharArray(data) : QString();
}

void setRunValue(const wchar_t* name, const QString& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring data = wide(text);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                             DWORD((data.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(WindowsAutostart, TheRunValueIsWrittenReadBackAndRemoved) {
    const QString realBefore = runValue(L"VelmoraAutorun");
    {
        RedirectedCurrentUser user;
        namespace autostart = velmora::platform::autostart;
        EXPECT_FALSE(autostart::exists());
        QString error;
        ASSERT_TRUE(autostart::create("C:/Program Files/Velmora/velmora.exe", &error))
            << error.toStdString();
        DWORD type = 0;
        EXPECT_EQ(runValue(L"VelmoraAutorun", &type),
                  "\"C:\\Program Files\\Velmora\\velmora.exe\"");
        EXPECT_EQ(type, DWORD(REG_SZ));
        EXPECT_TRUE(autostart::exists());

        ASSERT_TRUE(autostart::remove(&error)) << error.toStdString();
        EXPECT_EQ(runValue(L"VelmoraAutorun"), "");
        EXPECT_FALSE(autostart::exists());
        EXPECT_TRUE(autostart::remove(&error)) << "nothing to remove is no failure";
    }
    EXPECT_EQ(runValue(L"VelmoraAutorun"), realBefore) << "the real Run key was not touched";
}

TEST(WindowsAutostart, SyncLeavesAnExistingValueAndFindsItWhateverItsCase) {
    RedirectedCurrentUser user;
    namespace autostart = velmora::platform::autostart;
    setRunValue(L"velmoraAUTORUN", "\"D:\\old place\\velmora.exe\"");
    EXPECT_TRUE(autostart::exists());

    ASSERT_TRUE(autostart::sync(true, "C:/new/velmora.exe"));
    EXPECT_EQ(runValue(L"VelmoraAutorun"), "\"D:\\old place\\velmora.exe\"");

    ASSERT_TRUE(autostart::sync(false, "C:/new/velmora.exe"));
    EXPECT_FALSE(autostart::exists());
    EXPECT_EQ(runValue(L"velmoraAUTORUN"), "");

    ASSERT_TRUE(autostart::sync(true, "C:/new/velmora.exe"));
    EXPECT_EQ(runValue(L"VelmoraAutorun"), "\"C:\\new\\velmora.exe\"");
    ASSERT_TRUE(autostart::sync(false, "C:/new/velmora.exe"));
}

// ---- Global hot keys --------------------------------------------------------------------------

constexpr UINT kCtrlShift = MOD_CONTROL | MOD_SHIFT;

TEST(WindowsHotKeys, AKeyIsHeldUnderItsAtomUntilReleased) {
    const quint16 first = [] {
        GlobalHotKeys keys;
        const quint16 id = keys.AddHotKey(kCtrlShift, VK_F9);
        EXPECT_NE(id, 0);
        EXPECT_EQ(id, GlobalFindAtomW(L"HotKeyStarter126"));
        EXPECT_EQ(keys.AddHotKey(kCtrlShift, VK_F9), id) << "registered here already";
        // Another registration of the same key is refused by the system.
        EXPECT_FALSE(RegisterHotKey(nullptr, 0x2001, kCtrlShift, VK_F9));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));

        keys.RemoveHotKey(id);
        EXPECT_FALSE(keys.isRegistered(id));
        EXPECT_EQ(GlobalFindAtomW(L"HotKeyStarter126"), 0) << "the atom is deleted";
        EXPECT_TRUE(RegisterHotKey(nullptr, 0x2001, kCtrlShift, VK_F9)) << "the key is free";
        UnregisterHotKey(nullptr, 0x2001);

        EXPECT_NE(keys.AddHotKey(kCtrlShift, VK_SNAPSHOT), 0);
        return keys.AddHotKey(kCtrlShift, VK_F9);
    }();
    EXPECT_NE(first, 0);
    // The keys' end released both keys and both atoms.
    EXPECT_EQ(GlobalFindAtomW(L"HotKeyStarter126"), 0);
    EXPECT_EQ(GlobalFindAtomW(L"HotKeyStarter50"), 0);
    EXPECT_TRUE(RegisterHotKey(nullptr, 0x2002, kCtrlShift, VK_SNAPSHOT));
    UnregisterHotKey(nullptr, 0x2002);
}

TEST(WindowsHotKeys, AKeyHeldElsewhereGivesZeroAndLeavesNoAtom) {
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x2003, kCtrlShift, VK_SNAPSHOT));
    {
        GlobalHotKeys keys;
        EXPECT_EQ(keys.AddHotKey(kCtrlShift, VK_SNAPSHOT), 0);
        EXPECT_EQ(GlobalFindAtomW(L"HotKeyStarter50"), 0);
        EXPECT_NE(keys.AddHotKey(kCtrlShift, VK_F9), 0) << "the other key is still free";
    }
    UnregisterHotKey(nullptr, 0x2003);
}

// Wine delivers a pressed hot key only while one of its windows has the focus, so the press is
// stood in for by the message the system posts for it.
TEST(WindowsHotKeys, TheHotKeyMessageReportsOnlyOurKeys) {
    GlobalHotKeys keys;
    const quint16 id = keys.AddHotKey(kCtrlShift, VK_F9);
    ASSERT_NE(id, 0);
    QList<quint16> seen;
    QObject::connect(&keys, &GlobalHotKeys::activated, [&](quint16 key) { seen << key; });
    const LPARAM keyParam = MAKELPARAM(kCtrlShift, VK_F9);
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_HOTKEY, 0x2004, keyParam));
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_HOTKEY, id, keyParam));
    // The messages come in order, so when ours is reported the foreign one has had its turn.
    ASSERT_TRUE(processUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QList<quint16>{id});
}

// ---- End of the session -----------------------------------------------------------------------

// A console of our own, so that the generated event reaches nobody else; Wine gives a process
// started from a pipe no console that can generate events.
class PrivateConsole {
public:
    PrivateConsole() {
        FreeConsole();
        made_ = AllocConsole() != FALSE;
    }
    ~PrivateConsole() {
        if (made_)
            FreeConsole();
        AttachConsole(ATTACH_PARENT_PROCESS);
    }
    bool made() const { return made_; }

private:
    bool made_ = false;
};

TEST(WindowsTerminationSignals, CtrlCArrivesAsSigintOnTheMainThread) {
    PrivateConsole console;
    if (!console.made())
        GTEST_SKIP() << "no console could be made (error " << GetLastError() << ")";
    velmora::platform::TerminationSignals termination;
    int received = 0;
    Qt::HANDLE thread = nullptr;
    QObject::connect(&termination, &velmora::platform::TerminationSignals::terminationRequested,
                     [&](int number) {
                         received = number;
                         thread = QThread::currentThreadId();
                     });
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
        GTEST_SKIP() << "the system does not generate console events here (error " << GetLastError()
                     << ")";
    ASSERT_TRUE(processUntil([&] { return received != 0; }));
    EXPECT_EQ(received, SIGINT);
    EXPECT_EQ(thread, QThread::currentThreadId());
}

// ---- One instance -----------------------------------------------------------------------------

TEST(WindowsSingleInstance, TheFirstInstanceHoldsTheNamedMutex) {
    const QString name = uniqueName("mutex");
    {
        SingleInstance first(name);
        ASSERT_EQ(first.start(), SingleInstance::Role::First);
        HANDLE seen = OpenMutexW(SYNCHRONIZE, FALSE, wide(name).c_str());
        EXPECT_NE(seen, nullptr);
        if (seen)
            CloseHandle(seen);

        // A later instance on another thread, while this one serves: told, and told to end.
        std::atomic<bool> done{false};
        SingleInstance::Role role = SingleInstance::Role::Unavailable;
        bool activated = false;
        QObject::connect(&first, &SingleInstance::activationRequested, [&] { activated = true; });
        std::thread later([&] {
            SingleInstance second(name);
            role = second.start();
            done = true;
        });
        processUntil([&] { return done.load(); }, 30000);
        later.join();
        EXPECT_EQ(role, SingleInstance::Role::Second);
        EXPECT_TRUE(processUntil([&] { return activated; }));
    }
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, wide(name).c_str()), nullptr) << "gone with it";
}

TEST(WindowsSingleInstance, AMutexHeldElsewhereMakesASecondInstanceEvenWithNobodyListening) {
    const QString name = uniqueName("held");
    HANDLE held = CreateMutexW(nullptr, FALSE, wide(name).c_str());
    ASSERT_NE(held, nullptr);
    {
        SingleInstance later(name);
        EXPECT_EQ(later.start(), SingleInstance::Role::Second);
        EXPECT_FALSE(later.isListening());
    }
    CloseHandle(held);
    SingleInstance alone(name);
    EXPECT_EQ(alone.start(), SingleInstance::Role::First);
}

} // namespace
