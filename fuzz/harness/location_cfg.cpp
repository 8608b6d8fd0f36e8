// The platform's "location.cfg" and the starter's settings "1cestart.cfg": any bytes in either
// give a data folder ending in "/" and a templates folder (or none) without a fault.
#include "support/FuzzSandbox.h"

#include "core/cache/DataFolders.h"

using namespace velmora::cache;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = velmora::fuzz::inputBytes(data, size);
    velmora::fuzz::putFile(QStringLiteral("~/.1cv8/1C/1cv8/location.cfg"), bytes);
    velmora::fuzz::putFile(QStringLiteral("~/.1C/1cestart/1cestart.cfg"), bytes);

    const QString folder = GetV8UserDataFolder(83, kRoamingCache);
    FUZZ_EXPECT(folder.endsWith(QLatin1Char('/')));
    // A cache folder is the data folder and a plain name, or nothing.
    const QString cache = GetCacheFolder(83, kRoamingCache, QStringLiteral("b-1"));
    FUZZ_EXPECT(cache == folder + QStringLiteral("b-1"));
    FUZZ_EXPECT(GetCacheFolder(83, kRoamingCache, QStringLiteral("../x")).isEmpty());
    GetTemplatesFolder(82);
    GetTemplatesFolder(83);
    return 0;
}
