// Saves a file into a ZIP archive through the program's save engine, as `velmora backup --zip`
// does, for timing the engine end to end on its own:
//   velmora_bench_zipsave SOURCE TARGET.zip [THREADS [LEVEL]]
#include "core/backup/ZipSave.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "Использование: %s ИСТОЧНИК АРХИВ.zip [ПОТОКИ [УРОВЕНЬ]]\n", argv[0]);
        return 2;
    }
    velmora::backup::ZipSaveOptions options;
    if (argc > 3)
        options.threads = std::atoi(argv[3]);
    if (argc > 4)
        options.level = std::atoi(argv[4]);
    const std::atomic<bool> cancel(false);
    const auto result = velmora::backup::saveZip(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), cancel, {}, options);
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", argv[2]);
    return 0;
}
