// The start of the real program with 10,000 infobases in the three lists: the time from the
// start of the process to the first painted tree, to all three trees filled, and to the last
// cache size; the resident memory once the trees are filled and once every size has arrived.
//
// Run it on a Release build of the benchmarks (any display; offscreen by default):
//   xvfb-run -a -s '-screen 0 1600x1200x24' build-bench/bin/velmora_bench_startup [runs]
//       (QT_QPA_PLATFORM=xcb on a display without a window manager: the figures given)
//   build-bench/bin/velmora_bench_startup [runs]     (no DISPLAY: offscreen, slower to paint)
// Each run starts build-bench/bin/velmora in the same throw-away HOME (a first run, not
// counted, writes the settings), with VELMORA_STARTUP_REPORT set: the program then writes its
// start-up steps to its standard output (see app/StartupReport.h). The times are taken here,
// from just before the process was started to the reading of each line; the resident memory is
// read from /proc/<pid>/status at that moment. Prints the median and the worst of every figure
// and the load average of the machine. With VELMORA_BENCH_KEEP_HOME set the HOME is kept (its
// path printed) for profiling a start by hand: HOME=<it> VELMORA_STARTUP_REPORT=1 perf record ...
#include "CatalogueGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Run {
    std::map<QString, double> ms;     // step -> ms since the start of the process
    std::map<QString, double> rssMb;  // step -> resident MiB at that step
    std::map<QString, double> hwmMb;  // step -> peak resident MiB up to that step
    std::map<QString, double> cpuMs;  // step -> ms the main thread ran on a processor
    std::map<QString, double> waitMs; // step -> ms it was ready but waited for a processor
    QString extra;                    // what the program added to its "trees-filled" line
};

double statusMb(qint64 pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field)))
                       .trimmed()
                       .split(' ')[0]
                       .toDouble() /
                   1024.0;
    return -1;
}

// The main thread's time on a processor and its time waiting for one (ns in
// /proc/<pid>/schedstat): on a machine whose cores are shared the wall time is the two together.
void schedMs(qint64 pid, double* cpu, double* wait) {
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
    *cpu = *wait = -1;
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
    if (fields.size() < 2)
        return;
    *cpu = fields[0].toDouble() / 1e6;
    *wait = fields[1].toDouble() / 1e6;
}

bool runOnce(const QString& program, const QProcessEnvironment& env, Run* run) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return false;
    QByteArray pending;
    bool done = false;
    while (!done && clock.elapsed() < 60000) {
        if (!process.canReadLine() && !process.waitForReadyRead(60000))
            break;
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            const double at = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            const QList<QByteArray> words = line.split(' ');
            if (words.size() < 3 || words[0] != "startup")
                continue;
            const QString step = QString::fromUtf8(words[1]);
            run->ms[step] = at;
            run->rssMb[step] = statusMb(process.processId(), "VmRSS:");
            run->hwmMb[step] = statusMb(process.processId(), "VmHWM:");
            schedMs(process.processId(), &run->cpuMs[step], &run->waitMs[step]);
            if (step == QLatin1String("trees-filled"))
                run->extra = QString::fromUtf8(line.mid(line.indexOf(words[2]) + words[2].size()));
            if (step == QLatin1String("sizes-finished"))
                done = true;
        }
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return done;
}

void printFigure(const char* name, std::vector<double> values, const char* unit) {
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf("%-34s median %8.1f %s  best %8.1f %s  worst %8.1f %s  (%zu runs)\n", name,
                values[values.size() / 2], unit, values.front(), unit, values.back(), unit,
                values.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/velmora");

    QTemporaryDir home;
    QTemporaryDir runtime; // private (0700): the single-instance socket of the runs
    velmora::bench::CatalogueShape shape;
    shape.infobases = 10000;
    shape.groups = 100;
    shape.cacheFiles = 10000; // one file in each infobase's cache folder
    shape.fileBytes = 4096;
    shape.fileInfobaseShare = 3;
    shape.versions = {QStringLiteral("8.1"), QStringLiteral("8.2"), QStringLiteral("8.3")};
    velmora::bench::generateCatalogue(home.path(), shape);
    if (!qEnvironmentVariableIsEmpty("VELMORA_BENCH_KEEP_HOME")) {
        home.setAutoRemove(false);
        runtime.setAutoRemove(false);
        std::printf("HOME %s XDG_RUNTIME_DIR %s\n", qPrintable(home.path()),
                    qPrintable(runtime.path()));
    }
    // The 8.1 platform reads a list of its own.
    QDir().mkpath(home.path() + QStringLiteral("/.1C/1cv81"));
    QFile::copy(home.path() + QStringLiteral("/.1C/1cestart/ibases.v8i"),
                home.path() + QStringLiteral("/.1C/1cv81/ibases.v8i"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("VELMORA_STARTUP_REPORT"), QStringLiteral("1"));
    // Offscreen only without a display: offscreen windows are painted only when something else
    // wakes the event loop, so a display (Xvfb) gives the figures the user sees.
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), env.contains(QStringLiteral("DISPLAY"))
                                                          ? QStringLiteral("xcb")
                                                          : QStringLiteral("offscreen"));
    std::printf("platform %s, %d runs after one not counted\n",
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))), runs);

    std::vector<Run> all;
    for (int i = 0; i <= runs; ++i) {
        Run run;
        if (!runOnce(program, env, &run)) {
            std::fprintf(stderr, "run %d: the program did not report every step\n", i);
            return 1;
        }
        if (i == 0) {
            std::printf("trees:%s\n", qPrintable(run.extra));
            continue;
        }
        all.push_back(run);
    }
    const auto column = [&](const char* step, auto member) {
        std::vector<double> values;
        for (const Run& run : all)
            if (const auto it = (run.*member).find(QString::fromLatin1(step));
                it != (run.*member).end())
                values.push_back(it->second);
        return values;
    };
    printFigure("window shown", column("shown", &Run::ms), "ms");
    printFigure("  main thread on a processor", column("shown", &Run::cpuMs), "ms");
    printFigure("first tree painted", column("tree-painted", &Run::ms), "ms");
    printFigure("  main thread on a processor", column("tree-painted", &Run::cpuMs), "ms");
    printFigure("  ... waiting for a processor", column("tree-painted", &Run::waitMs), "ms");
    printFigure("three trees filled", column("trees-filled", &Run::ms), "ms");
    printFigure("three trees filled: main thread cpu", column("trees-filled", &Run::cpuMs), "ms");
    printFigure("every cache size arrived", column("sizes-finished", &Run::ms), "ms");
    printFigure("resident after the fill", column("trees-filled", &Run::rssMb), "MiB");
    printFigure("resident after the sizes", column("sizes-finished", &Run::rssMb), "MiB");
    printFigure("peak resident up to the sizes", column("sizes-finished", &Run::hwmMb), "MiB");
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average %s", load.readAll().constData());
    return 0;
}
