/*
 * Checks that passwords are stored encrypted under a key file of the user's own and can be read
 * back, including values in an older, merely encoded form. ProtectPassword creates the key file
 * when it is needed, and UnprotectPassword reads it again, so the tests run in a Sandbox to get a
 * data folder of their own. A value that cannot be opened yields an empty string and one message,
 * which a RecordingSink collects instead of showing it.
 */
#include "core/params/PasswordProtection.h"
#include "LaunchTestSupport.h"
#include "core/diag/ErrorReport.h"
#include "core/settings/SettingsLocation.h"
#include "platform/SecretStore.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace velmora::params;

namespace {

// Builds the older form: the UTF-16 code units, low byte first, in Base64. "x" is the bytes 78 00
// and becomes "eAA=". There is no key in it, so anyone can decode it.
QString olderForm(const QString& password) {
    QByteArray bytes;
    for (const QChar c : password) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return QString::fromLatin1(bytes.toBase64());
}

TEST(PasswordProtection, RoundTripsAndNeverStoresTheClearText) {
    velmora::test::Sandbox sandbox;
    for (const QString& password : {QString("секрет"), QString("p@ss w0rd"), QString("x")}) {
        const QString stored = ProtectPassword(password);
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_NE(stored, olderForm(password));
        if (password.size() > 3) { // a short text may turn up in any Base64 by chance
            EXPECT_FALSE(stored.contains(password));
        }
        // Without the abort option Qt skips invalid characters while decoding, and the check would
        // accept almost any text.
        EXPECT_TRUE(QByteArray::fromBase64Encoding(stored.toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors));
        EXPECT_EQ(UnprotectPassword(stored), password);
    }
    EXPECT_NE(ProtectPassword("same"), ProtectPassword("same")) << "a fresh nonce every time";
    EXPECT_EQ(ProtectPassword(""), "");
}

TEST(PasswordProtection, ReadsTheOlderForm) {
    velmora::test::Sandbox sandbox;
    velmora::test::RecordingSink sink;
    // The outer spaces are trimmed on reading, the inner one stays. The empty sink shows that the
    // older form is not treated as an error.
    EXPECT_EQ(UnprotectPassword(olderForm("  старый пароль ")), "старый пароль");
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST(PasswordProtection, KeepsTheKeyOutsideTheSettingsFolderWithMode0600) {
    velmora::test::Sandbox sandbox;
    // The result is not needed; the call is made for the key file it creates.
    ProtectPassword("x");
    const QString key = velmora::platform::secretKeyFile();
    EXPECT_EQ(key, sandbox.dataHome() + "/1CVelmora/password.key");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &st), 0);
    // st_mode also holds the file type, so it is masked down to the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFileInfo::exists(sandbox.settingsFolder() + "password.key"));
    // Hidden files are counted too, so a leftover with a leading dot would be noticed. The one
    // file expected is the key.
    EXPECT_EQ(QFileInfo(key).dir().entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left behind";
}

TEST(PasswordProtection, AValueThatDoesNotOpenGivesNothingAndAnError) {
    velmora::test::Sandbox sandbox;
    // Places the program inside the sandbox, so that error reports land in app/Error. The path is
    // process-wide state, which is why the end of the test resets it along with the report folder.
    velmora::settings::setExecutablePath(sandbox.makeDir("app") + "/velmora");
    velmora::diag::resetErrorReportFolder();
    const QString stored = ProtectPassword("секрет");
    QByteArray bytes = QByteArray::fromBase64(stored.toLatin1());
    // Flipping the lowest bit of the last byte keeps the length and gives valid Base64 again, so
    // the value decodes and must be refused for its content.
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
    velmora::test::RecordingSink sink;
    EXPECT_EQ(UnprotectPassword(QString::fromLatin1(bytes.toBase64())), "");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith("Ошибка расшифровки строки!\r\n"));
    EXPECT_FALSE(sink.shown[0].contains("секрет"));
    const QDir reports(sandbox.path("app/Error"));
    ASSERT_EQ(reports.entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(
        sandbox.readFile("app/Error/" + reports.entryList(QDir::Files)[0]).contains("секрет"));

    // Another user's key: the same value does not open.
    QFile::remove(velmora::platform::secretKeyFile());
    // With the key file gone, this call makes a new key. The value stored under the former key no
    // longer opens and brings the second message.
    ProtectPassword("other");
    EXPECT_EQ(UnprotectPassword(stored), "");
    EXPECT_EQ(sink.shown.size(), 2);
    velmora::settings::setExecutablePath({});
    velmora::diag::resetErrorReportFolder();
}

TEST(PasswordProtection, InvalidBase64ShowsTheMessage) {
    velmora::test::Sandbox sandbox;
    velmora::test::RecordingSink sink;
    // This text already fails at decoding, yet the user gets the same message as for an altered
    // value.
    EXPECT_EQ(UnprotectPassword("не base64!"), "");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith("Ошибка расшифровки строки!\r\n"));
}

TEST(PasswordProtection, NoKeyCanBeMadeMeansNothingIsStored) {
    velmora::test::Sandbox sandbox;
    // A regular file under the folder's name blocks its creation even for root, whom mode bits
    // would not stop.
    sandbox.writeFile("home/.local/share/1CVelmora", "a file where the folder should be");
    QString error;
    // The caller gets an empty string and an error text, never the password in a readable form.
    EXPECT_EQ(ProtectPassword("секрет", &error), "");
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
