// Writes the synthetic database file for the ZIP save benchmark:
//   velmora_bench_makedb SIZE_MIB FILE
#include "SyntheticDatabase.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Использование: %s РАЗМЕР_МБ ФАЙЛ\n", argv[0]);
        return 2;
    }
    const qint64 mib = std::atoll(argv[1]);
    if (mib <= 0 || !velmora::bench::writeSyntheticDatabase(QString::fromLocal8Bit(argv[2]),
                                                            mib * 1024 * 1024)) {
        std::fprintf(stderr, "Файл %s не записан.\n", argv[2]);
        return 1;
    }
    return 0;
}
