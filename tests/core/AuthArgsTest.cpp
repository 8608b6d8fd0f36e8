/*
 * Checks how GetAuthArgs turns a user name and a password into the /N and /P arguments of a
 * command line. The table passes plain passwords; the last test passes one stored by
 * ProtectPassword, and the third argument decides whether it is decoded first.
 */
#include "core/launch/AuthArgs.h"
#include "LaunchTestSupport.h"
#include "core/params/PasswordProtection.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

using velmora::launch::GetAuthArgs;

namespace {

struct AuthCase {
    const char* user;
    const char* password;
    const char* expected;
};

class GetAuthArgsTest : public ::testing::TestWithParam<AuthCase> {};

TEST_P(GetAuthArgsTest, BuildsTheCredentialArguments) {
    const AuthCase& c = GetParam();
    EXPECT_EQ(GetAuthArgs(QString::fromUtf8(c.user), QString::fromUtf8(c.password), false),
              QString::fromUtf8(c.expected));
}

// A blank user gives no arguments at all, even with a password. Quotes inside a value are doubled,
// so x" /Execute "evil stays one password and adds no argument.
INSTANTIATE_TEST_SUITE_P(
    Table, GetAuthArgsTest,
    ::testing::Values(AuthCase{"Иванов", "секрет", R"( /N"Иванов" /P"секрет" )"},
                      AuthCase{"  admin  ", "", R"( /N"admin" /P"" )"},
                      AuthCase{"admin", "   ", R"( /N"admin" /P"" )"}, AuthCase{"", "secret", ""},
                      AuthCase{" \t", "secret", ""},
                      AuthCase{R"(O"Brien)", R"(x" /Execute "evil)",
                               R"( /N"O""Brien" /P"x"" /Execute ""evil" )"}));

TEST(GetAuthArgs, DecodesAStoredPasswordWhenAsked) {
    velmora::test::Sandbox sandbox;
    const QString stored = velmora::params::ProtectPassword("p@ss word");
    // Without decoding, the stored text itself goes into /P unchanged.
    EXPECT_EQ(GetAuthArgs("u", stored, true), R"( /N"u" /P"p@ss word" )");
    EXPECT_EQ(GetAuthArgs("u", stored, false), " /N\"u\" /P\"" + stored + "\" ");
}

} // namespace
