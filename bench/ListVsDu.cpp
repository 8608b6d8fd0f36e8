// Times `velmora list --json` against `du -sb` over the same cache folders, on a generated
// catalogue of 2,000 infobases with 50,000 cache files. Both run warm (after one untimed run);
// the median of several runs is reported with the ratio.
#include "CatalogueGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double timeRun(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    p.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

double median(const QString& program, const QStringList& args, const QProcessEnvironment& env,
              int runs) {
    timeRun(program, args, env); // warm the caches
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeRun(program, args, env));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    const QStringList caches = velmora::bench::generateCatalogue(dir.path(), {});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.path() + "/.config");

    const double list = median(VELMORA_BIN_DIR "/velmora", {"list", "--json"}, env, runs);
    const double du = median("du", QStringList{"-sb"} + caches, env, runs);
    std::printf("velmora list --json: %.1f ms\ndu -sb (same caches): %.1f ms\nratio: %.2f\n", list,
                du, list / du);
    return 0;
}
