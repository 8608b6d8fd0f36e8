#pragma once

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace velmora::test {

// A test name for a test run once per visual style: the style's name without blanks.
inline std::string styleTestName(const ::testing::TestParamInfo<QString>& info) {
    QString name = info.param;
    name.remove(' ');
    return name.toStdString();
}

} // namespace velmora::test
