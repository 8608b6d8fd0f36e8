#include "cli/Cli.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (velmora::cli::isCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        return velmora::cli::run(arguments);
    }

    QApplication app(argc, argv);
    return 0;
}
