// The fill of a 2,000-infobase catalogue with 50,000 cache files: without cache sizes (what the
// window waits for before the tree appears) and with them (what `velmora list` does).
#include "CatalogueGenerator.h"

#include "core/catalogue/TreeFill.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks get their settings here and differ only in measureCacheSizes, so the gap between
// their times is the cost of measuring the caches.
velmora::catalogue::FillOptions options(bool sizes) {
    velmora::catalogue::FillOptions o =
        velmora::catalogue::MakeFillOptions(83, velmora::catalogue::CatalogueSettings{});
    o.showDelConfigs = true;
    o.measureCacheSizes = sizes;
    return o;
}

void BM_TreeFillWithoutSizes(benchmark::State& state) {
    const auto o = options(false);
    // The options are built before the loop and are not timed; each pass fills a new tree and also
    // destroys it within the timed part.
    for (auto _ : state) {
        auto result = velmora::catalogue::TreeFill(o);
        benchmark::DoNotOptimize(result.count);
        // Overwritten on each pass, so the report shows the count of the last fill and not a sum.
        state.counters["infobases"] = result.count;
    }
}

void BM_TreeFillWithSizes(benchmark::State& state) {
    const auto o = options(true);
    for (auto _ : state) {
        auto result = velmora::catalogue::TreeFill(o);
        benchmark::DoNotOptimize(result.count);
    }
}

BENCHMARK(BM_TreeFillWithoutSizes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TreeFillWithSizes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Both variables must point into the temporary folder before either benchmark builds its
    // options, which happens only in RunSpecifiedBenchmarks.
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8());
    velmora::bench::generateCatalogue(dir.path(), {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
