// The "cmdkeys.ini" parser and the key toggle of the chooser: any file gives rows whose keys
// begin with "/" and are never blank; toggling a key found among them puts it into a line as a
// whole word and toggling it again takes it out.
#include "support/FuzzSandbox.h"

#include "core/launch/LaunchKeys.h"
#include "core/text/TextDecoding.h"

using namespace velmora::launch;

namespace {

bool holdsWord(const QString& line, const QString& key) {
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = velmora::fuzz::inputBytes(data, size);
    velmora::fuzz::putFile(QStringLiteral("~/.config/1CVelmora/cmdkeys.ini"), bytes);
    const QStringList lines = ReadLaunchKeyLines();
    const QVector<LaunchKey> keys = ParseLaunchKeys(lines);
    FUZZ_EXPECT(keys.size() <= lines.size());

    // The line the user builds: the file's first line, as if typed.
    const QString typed = lines.isEmpty() ? QString() : lines.first().simplified();
    for (const LaunchKey& key : keys) {
        FUZZ_EXPECT(key.parameter.startsWith(QLatin1Char('/')) && key.parameter.size() > 1);
        const QString on = ToggleLaunchKey(typed, key.parameter);
        // Keys with blanks inside are no single word; the rest must stand in the line as one.
        if (key.parameter.simplified() != key.parameter || key.parameter.contains(QLatin1Char(' ')))
            continue;
        if (!holdsWord(typed, key.parameter)) {
            FUZZ_EXPECT(holdsWord(on, key.parameter));
            const QString off = ToggleLaunchKey(on, key.parameter);
            FUZZ_EXPECT(!holdsWord(off, key.parameter));
        }
    }
    return 0;
}
