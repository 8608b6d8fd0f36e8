/*
 * Checks that a value sealed by the data protection of Windows or Wine is refused with an error,
 * while bytes that merely resemble one count as not sealed.
 */
#include "platform/SecretStore.h"
#include "support/Sandbox.h"

#include <QByteArray>
#include <gtest/gtest.h>

using velmora::platform::UnsealResult;

namespace {

// The start of the blobs of the Windows per-user data protection (version 1, then the provider),
// as made by Windows and by Wine.
const QByteArray kWindowsStart = QByteArray::fromBase64("AQAAANCMnd8BFdERjHoAwE/Cl+s=");
// The length is given because the text contains zero bytes; without it the array would end after
// the first byte.
const QByteArray kWineStart = QByteArray("\x01\0\0\0Wine Crypt32 ok\0", 20);

TEST(SecretStore, AWindowsValueFailsInsteadOfBeingReadAsTheOlderForm) {
    velmora::test::Sandbox sandbox;
    QByteArray sealed;
    QString error;
    ASSERT_TRUE(velmora::platform::sealSecret("x", &sealed, &error)) << error.toStdString();

    QByteArray nearWindows = kWindowsStart;
    // Byte 4 is the first after the four of the version, so one changed bit there makes it another
    // provider.
    nearWindows[4] = char(nearWindows[4] ^ 1);
    const QByteArray body(120, '\x5a');
    const struct {
        const char* what;
        QByteArray bytes;
        UnsealResult expected;
    } cases[] = {
        {"Windows blob", kWindowsStart + body, UnsealResult::Failed},
        {"Wine blob", kWineStart + body, UnsealResult::Failed},
        {"another provider", nearWindows + body, UnsealResult::NotSealed},
        {"start cut short", kWindowsStart.left(19), UnsealResult::NotSealed},
    };
    for (const auto& c : cases) {
        // A refused value must leave the output as it was, which this text makes visible.
        QByteArray plain = "untouched";
        error.clear();
        EXPECT_EQ(velmora::platform::unsealSecret(c.bytes, &plain, &error), c.expected) << c.what;
        if (c.expected == UnsealResult::Failed) {
            EXPECT_EQ(plain, "untouched") << c.what;
            EXPECT_TRUE(error.contains("Windows")) << c.what << ": " << error.toStdString();
        }
    }
}

} // namespace
