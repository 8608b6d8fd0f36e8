#include "core/backup/ServiceRun.h"

#include "core/Clock.h"
#include "core/backup/BatchCommand.h"
#include "core/backup/RunRecord.h"
#include "core/backup/ZipSave.h"
#include "core/diag/EventLog.h"
#include "core/launch/PlatformExe.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/Blank.h"
#include "platform/BatchProcess.h"

#include <QFileInfo>
#include <QThread>

namespace velmora::backup {

namespace {

const QString kSource = QStringLiteral("FormSave");

} // namespace

RunRequest RequestFromParams(const RunnerParams& params) {
    RunRequest r;
    r.mode = ModeFromWord(ParamValue(params, QStringLiteral("Mode")));
    r.prefix = ParamValue(params, QStringLiteral("Prefix"));
    r.code = ParamValue(params, QStringLiteral("v8Version"));
    r.ibPath = ParamValue(params, QStringLiteral("IBPath"));
    r.ibConnect = ParamValue(params, QStringLiteral("IBConnect"));
    r.id = ParamValue(params, QStringLiteral("ID"));
    r.folderText = ParamValue(params, QStringLiteral("DestPath"));
    r.login = ParamValue(params, QStringLiteral("UserName"));
    r.password = ParamValue(params, QStringLiteral("UserPassword"));
    r.caption = ParamValue(params, QStringLiteral("IBName"));
    if (settings::IsBlank(r.login))
        r.login = params::GetLastUserName(r.id, r.code.toInt());
    return r;
}

ServiceRun::ServiceRun(RunRequest request, QObject* parent)
    : QObject(parent)
    , request_(std::move(request)) {}

ServiceRun::~ServiceRun() {
    if (worker_) {
        cancel_ = true;
        worker_->wait();
        delete worker_;
    }
}

void ServiceRun::start() {
    if (running_)
        return;
    running_ = true;
    cancel_ = false;
    started_ = currentDateTime();
    files_ = FilesOfRun(request_.mode, RunFolder(request_.folderText), request_.prefix,
                        request_.code, GetSaveFileName(currentDateTime()));
    if (request_.mode == ServiceMode::Zip)
        startZip();
    else
        startBatch();
}

void ServiceRun::cancel() {
    cancel_ = true;
}

void ServiceRun::startZip() {
    const QString source = RunFolder(request_.ibPath) + QStringLiteral("1Cv8.1CD");
    emit waiting(files_.output);
    diag::WriteLog(RunEvent(ServiceMode::Zip), kSource, QStringLiteral(" Архивация ") + source);

    if (const QString problem = folderProblem(); !problem.isEmpty()) {
        finishLater(MakeOutcome(ServiceMode::Zip, false, files_.output, problem));
        return;
    }
    auto result = std::make_shared<ZipSaveResult>();
    const QString target = files_.output;
    // Progress is handed over at most once per thousandth of the file.
    ZipProgress onProgress = [this](qint64 done, qint64 total) {
        const int permille = total > 0 ? int(done * 1000 / total) : 1000;
        if (lastPermille_.exchange(permille) == permille)
            return;
        QMetaObject::invokeMethod(
            this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
    };
    worker_ = QThread::create([this, source, target, result, onProgress] {
        *result = saveZip(source, target, cancel_, onProgress);
    });
    connect(worker_, &QThread::finished, this, [this, result] {
        worker_->deleteLater();
        worker_ = nullptr;
        QString detail;
        if (result->status == ZipSaveResult::Cancelled)
            detail = QStringLiteral("Сохранение прервано пользователем.");
        else if (!result->ok())
            detail = result->error;
        // An earlier archive of the same name may still be there after a failure: only the
        // save's own result counts, together with the file it reports.
        const bool ok = result->ok() && QFileInfo(files_.output).isFile();
        RunOutcome outcome = MakeOutcome(ServiceMode::Zip, ok, files_.output, detail);
        outcome.cancelled = result->status == ZipSaveResult::Cancelled;
        if (ok) {
            outcome.size = result->bytesOut;
            outcome.hasCrc = true;
            outcome.crc = result->crc;
        }
        finish(outcome);
    });
    worker_->start();
}

void ServiceRun::startBatch() {
    const QString exe = launch::GetPlatformExe(request_.code.toInt(), request_.id);
    const BatchRun run = BuildBatchRun(request_.mode, exe, request_.ibConnect, request_.login,
                                       request_.password, files_);
    diag::WriteLog(RunEvent(request_.mode), kSource,
                   QStringLiteral(" ConnectLine = ") + run.maskedConnect);
    emit waiting(files_.output);

    // The run succeeded when the platform wrote its file: for a test the result file, else the
    // output. A file of the same name left by an earlier run of the same minute does not count.
    const QString evidence = request_.mode == ServiceMode::Test ? files_.log : files_.output;
    const QFileInfo before(evidence);
    const bool existed = before.exists();
    const QDateTime stamp = before.lastModified();
    const qint64 size = before.size();
    const auto written = [evidence, existed, stamp, size] {
        const QFileInfo after(evidence);
        return after.isFile() &&
               (!existed || after.lastModified() != stamp || after.size() != size);
    };

    // Nothing is started that could not write its files.
    QString problem = folderProblem();
    if (problem.isEmpty() && settings::IsBlank(exe))
        problem = QStringLiteral("Не найдена установленная платформа 1С:Предприятия.");
    if (!problem.isEmpty()) {
        finishLater(MakeOutcome(request_.mode, false, files_.output, problem));
        return;
    }
    process_ = new platform::BatchProcess(this);
    connect(process_, &platform::BatchProcess::ended, this,
            [this, exe, written](bool started, const QString& error) {
                process_->deleteLater();
                process_ = nullptr;
                // The arguments may hold the password: only the program is named.
                const QString detail = started
                                           ? QString()
                                           : QStringLiteral("Не удалось запустить программу!\r\n") +
                                                 exe + QStringLiteral("\r\n") + error;
                finish(MakeOutcome(request_.mode, written(), files_.output, detail));
            });
    process_->start(run.command.program, run.command.arguments);
}

QString ServiceRun::folderProblem() const {
    const QString folder = RunFolder(request_.folderText);
    if (QFileInfo(folder).isDir())
        return {};
    return QStringLiteral("Каталог не найден!\r\n") + folder;
}

void ServiceRun::finishLater(const RunOutcome& outcome) {
    // finished() always follows start() from the event loop, never from inside it.
    QMetaObject::invokeMethod(
        this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
}

void ServiceRun::finish(const RunOutcome& result) {
    RunOutcome outcome = result;
    outcome.started = started_;
    outcome.ended = currentDateTime();
    diag::WriteLog(RunEvent(request_.mode), kSource, outcome.logDetails);
    if (request_.record)
        RecordRun(request_, &outcome);
    running_ = false;
    emit finished(outcome);
}

} // namespace velmora::backup
