/*
 * Runs a table of connection strings through the masking function and compares whole results, so a
 * change to anything but a password value also fails.
 */
#include "core/launch/ConnectionMask.h"
#include "LaunchTestSupport.h"

#include <gtest/gtest.h>

using velmora::launch::MaskConnectionSecrets;

namespace {

struct MaskCase {
    const char* connection;
    const char* expected;
};

class MaskConnectionSecretsTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskConnectionSecretsTest, MasksOnlyPasswordValues) {
    EXPECT_EQ(MaskConnectionSecrets(QString::fromUtf8(GetParam().connection)),
              QString::fromUtf8(GetParam().expected));
}

// In the first row the doubled quote belongs to the value, so masking must run on to the real
// closing quote. In the File row, Pwd= stands inside a quoted path and is no key.
INSTANTIATE_TEST_SUITE_P(
    Table, MaskConnectionSecretsTest,
    ::testing::Values(MaskCase{R"(Srvr="a";Ref="b";Usr="u";Pwd="se;c""ret";)",
                               R"(Srvr="a";Ref="b";Usr="u";Pwd="******";)"},
                      MaskCase{R"(ws="http://h/b";wsn="u";wsp="p";)",
                               R"(ws="http://h/b";wsn="u";wsp="******";)"},
                      MaskCase{"Srvr=a;PWD=plain;Ref=b", "Srvr=a;PWD=******;Ref=b"},
                      MaskCase{R"(Srvr="a";Pwd="";)", R"(Srvr="a";Pwd="";)"},
                      MaskCase{R"(File="/srv/Pwd=x";)", R"(File="/srv/Pwd=x";)"},
                      MaskCase{"", ""}));

} // namespace
