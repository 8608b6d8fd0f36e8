// The splitter of the platform parameter text: any text splits without a fault, and every
// argument it gives, quoted with DoubleQuotes, splits back to exactly itself.
#include "support/FuzzSandbox.h"

#include "core/launch/PlatformArguments.h"

using namespace velmora::launch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(velmora::fuzz::inputBytes(data, size));
    const QStringList args = SplitPlatformArguments(text);
    QString joined;
    for (const QString& arg : args) {
        const QString quoted = QLatin1Char('"') + DoubleQuotes(arg) + QLatin1Char('"');
        FUZZ_EXPECT(SplitPlatformArguments(quoted) == QStringList{arg});
        joined += quoted + QLatin1Char(' ');
    }
    // The quoted arguments in one line give the same list back.
    FUZZ_EXPECT(SplitPlatformArguments(joined) == args);
    return 0;
}
