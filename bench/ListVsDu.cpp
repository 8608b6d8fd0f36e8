// Times `velmora list --json` against `du -sb` over the same cache folders, on a generated
// catalogue of 2,000 infobases with 50,000 cache files. Both run warm (after one untimed run);
// the median of several runs, the two alternated, is reported with the ratio.
#include "CatalogueGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

struct Times {
    double wallMs = 0;
    double cpuMs = 0; // user and system time of the program and its threads
};

double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

Times timeRun(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const double cpuBefore = childrenCpuMs();
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    p.waitForFinished(-1);
    Times t;
    t.wallMs = timer.nsecsElapsed() / 1e6;
    t.cpuMs = childrenCpuMs() - cpuBefore;
    return t;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

// velmora_bench_list_vs_du [RUNS [HOME]]: HOME keeps the generated catalogue for later runs (it is
// made there when it holds none yet); without it a temporary folder is used.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir temporary;
    const QString home = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QStringList caches;
    QFile list(home + QStringLiteral("/caches.txt"));
    if (argc > 2 && list.open(QIODevice::ReadOnly)) {
        caches = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } else {
        caches = velmora::bench::generateCatalogue(home, {});
        if (argc > 2 && list.open(QIODevice::WriteOnly))
            list.write(caches.join(QLatin1Char('\n')).toUtf8());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");

    // Alternated, after one untimed run of each that warms the caches.
    const QString velmora = QStringLiteral(VELMORA_BIN_DIR "/velmora");
    const QStringList listArgs = {QStringLiteral("list"), QStringLiteral("--json")};
    const QStringList duArgs = QStringList{QStringLiteral("-sb")} + caches;
    timeRun(velmora, listArgs, env);
    timeRun(QStringLiteral("du"), duArgs, env);
    std::vector<double> listTimes, duTimes, listCpu, duCpu;
    const QString loadBefore = loadAverage();
    for (int i = 0; i < runs; ++i) {
        const Times listRun = timeRun(velmora, listArgs, env);
        const Times duRun = timeRun(QStringLiteral("du"), duArgs, env);
        listTimes.push_back(listRun.wallMs);
        listCpu.push_back(listRun.cpuMs);
        duTimes.push_back(duRun.wallMs);
        duCpu.push_back(duRun.cpuMs);
    }
    const double listMs = median(listTimes);
    const double duMs = median(duTimes);
    std::printf("%d runs each, alternated; load average before %s, after %s\n", runs,
                qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("velmora list --json: %.1f ms (processor %.1f ms)\n"
                "du -sb (same caches): %.1f ms (processor %.1f ms)\nratio: %.2f\n",
                listMs, median(listCpu), duMs, median(duCpu), listMs / duMs);
    return 0;
}
