#include "platform/BatchProcess.h"

#include <QProcess>

namespace velmora::platform {

BatchProcess::BatchProcess(QObject* parent)
    : QObject(parent)
    , process_(new QProcess(this)) {
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    connect(process_, &QProcess::finished, this, [this] {
        if (!reported_) {
            reported_ = true;
            emit ended(true, QString());
        }
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start ends the wait here; a crash is followed by finished().
        if (error == QProcess::FailedToStart && !reported_) {
            reported_ = true;
            emit ended(false, process_->errorString());
        }
    });
}

BatchProcess::~BatchProcess() {
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

void BatchProcess::start(const QString& program, const QStringList& arguments) {
    reported_ = false;
    process_->setProgram(program);
    process_->setArguments(arguments);
    process_->start(QIODevice::NotOpen);
}

bool BatchProcess::running() const {
    return process_->state() != QProcess::NotRunning;
}

} // namespace velmora::platform
