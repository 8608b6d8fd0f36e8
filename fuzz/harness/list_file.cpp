// The list-file reader and the tree fill: any bytes as a generation's list file (and as its
// per-infobase settings file) give a tree without a fault, within the node limit, whose every
// node hangs below its parent; the staging table has one row per section line.
#include "support/FuzzSandbox.h"

#include "core/catalogue/ListFileReader.h"
#include "core/catalogue/TreeFill.h"
#include "core/text/TextDecoding.h"

using namespace velmora::catalogue;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = velmora::fuzz::inputBytes(data, size);

    const StagingTable table = ParseListText(velmora::text::decodeUtf8(bytes));
    for (const ListEntry& row : table) {
        FUZZ_EXPECT(row.header.startsWith(QLatin1Char('[')));
        row.name();
        BelongsToGeneration(row.version, QStringLiteral("8.3"));
    }

    const QString listFile =
        velmora::fuzz::putFile(QStringLiteral("~/.1C/1cestart/ibases.v8i"), bytes);
    const ListReadResult read = ReadListFile(listFile);
    FUZZ_EXPECT(read.exists);
    FUZZ_EXPECT(read.error.isEmpty() && read.entries.size() == table.size());

    FillOptions options;
    options.generation = 81 + int(size % 3);
    options.listFile = listFile;
    options.infobaseSettingsFile =
        velmora::fuzz::putFile(QStringLiteral("~/.config/1CVelmora/ibases8x.ini"), bytes);
    options.showDelConfigs = (size % 2) == 0;
    options.measureCacheSizes = false;
    const FillResult result = TreeFill(options);
    FUZZ_EXPECT(result.count >= 0);
    int nodes = 0;
    result.tree.forEach([&](const TreeNode& node) {
        ++nodes;
        FUZZ_EXPECT(node.parent != nullptr);
        FUZZ_EXPECT(node.indexInParent() >= 0);
        return true;
    });
    FUZZ_EXPECT(nodes == result.tree.nodeCount());
    return 0;
}
