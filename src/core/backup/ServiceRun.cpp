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
#include "platform/FileAccess.h"
#include "platform/FolderHandle.h"
#include "platform/StreamFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>

namespace velmora::backup {

namespace {

const QString kSource = QStringLiteral("FormSave");
// The name of an archive of a run: prefix + code + "_" + stamp (+ "_" + number) + ".zip".
const QRegularExpression
    kArchiveName(QStringLiteral("[^/]*_\\d{4}-\\d{2}-\\d{2}-\\d{2}_\\d{2}(_\\d+)?\\.zip"));
// The working folders of platform runs inside a target folder (hidden).
const QString kWorkPrefix = QStringLiteral(".velmora-run-");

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
    if (process_ && process_->running()) {
        // Killing the platform would cut a repair or an unload off mid-way, with a damaged
        // infobase or file and no outcome: it finishes on its own and writes its result.
        process_->detach();
        diag::WriteLog(RunEvent(request_.mode), kSource,
                       QStringLiteral(" Программа закрыта до окончания операции платформы: "
                                      "операция продолжается, ее файлы останутся в каталоге ") +
                           workFolder_);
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
        // Another infobase saved to the same folder in the same minute may have the same name:
        // an existing file is never replaced, the archive takes a numbered name instead.
        ZipSaveOptions options;
        options.replace = false;
        // Archives cut off by a killed Velmora leave their hidden temporary files, gigabytes
        // each with a real database; they go before a new one is written.
        platform::removePendingLeftovers(QFileInfo(target).path(), kArchiveName);
        *result = saveZip(source, target, cancel_, onProgress, options);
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
        if (result->ok())
            files_.output = result->target;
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
    diag::WriteLog(RunEvent(request_.mode), kSource,
                   QStringLiteral(" ConnectLine = ") +
                       BuildBatchRun(request_.mode, exe, request_.ibConnect, request_.login,
                                     request_.password, files_)
                           .maskedConnect);
    emit waiting(files_.output);

    // Nothing is started that could not write its files.
    QString problem = folderProblem();
    if (problem.isEmpty() && settings::IsBlank(exe))
        problem = QStringLiteral("Не найдена установленная платформа 1С:Предприятия.");
    // The platform writes into a fresh folder of its own inside the target folder: it is never
    // handed a name that exists, so a link planted in a shared backup folder cannot aim it at
    // another file, and an earlier file of the same name is never cut short by a failed run.
    int error = 0;
    if (problem.isEmpty()) {
        workFolder_ =
            platform::makePrivateFolder(RunFolder(request_.folderText), kWorkPrefix, &error);
        if (workFolder_.isEmpty())
            problem = QStringLiteral("Не удалось создать временный каталог в %1: %2.")
                          .arg(RunFolder(request_.folderText), platform::systemErrorText(error));
    }
    if (!problem.isEmpty()) {
        finishLater(MakeOutcome(request_.mode, false, files_.output, problem));
        return;
    }
    const QString work = workFolder_ + QLatin1Char('/');
    workFiles_ = {work + QFileInfo(files_.output).fileName(),
                  work + QFileInfo(files_.log).fileName()};
    const BatchRun run = BuildBatchRun(request_.mode, exe, request_.ibConnect, request_.login,
                                       request_.password, workFiles_);
    process_ = new platform::BatchProcess(this);
    connect(process_, &platform::BatchProcess::ended, this,
            [this, exe](bool started, const QString& startError) {
                const int exitCode = process_->exitCode();
                const bool normalExit = process_->exitedNormally();
                process_->deleteLater();
                process_ = nullptr;
                RunOutcome outcome = settleBatch(started, exitCode, normalExit);
                if (!started) {
                    // The arguments may hold the password: only the program is named.
                    outcome = MakeOutcome(request_.mode, false, files_.output,
                                          QStringLiteral("Не удалось запустить программу!\r\n") +
                                              exe + QStringLiteral("\r\n") + startError);
                }
                finish(outcome);
            });
    process_->start(run.command.program, run.command.arguments, run.command.parameterText);
}

namespace {

// A regular file that is not empty (a link in its place does not count).
bool nonEmptyFile(const QString& name) {
    const QFileInfo info(name);
    return !info.isSymLink() && info.isFile() && info.size() > 0;
}

bool present(const QString& name) {
    const QFileInfo info(name);
    return info.exists() || info.isSymLink();
}

} // namespace

RunOutcome ServiceRun::settleBatch(bool started, int exitCode, bool normalExit) {
    const bool test = request_.mode == ServiceMode::Test;
    // An unload counts only when the platform said it succeeded and the file holds something;
    // a test and repair that found and mended errors still wrote its result file.
    const bool ok =
        started &&
        (test ? QFileInfo(workFiles_.log).isFile() && !QFileInfo(workFiles_.log).isSymLink()
              : normalExit && exitCode == 0 && nonEmptyFile(workFiles_.output));
    QString why;
    if (started && !ok && !test)
        why = !normalExit ? QStringLiteral("Платформа завершилась аварийно.")
              : exitCode != 0 ? QStringLiteral("Платформа завершилась с кодом %1.").arg(exitCode)
                              : QStringLiteral("Платформа не записала файл выгрузки.");
    if (!ok && !test)
        QFile::remove(workFiles_.output); // a part of an unload is no unload
    // The files take their final names without replacing anything: the first number whose
    // names are both free.
    const bool hasOutput = present(workFiles_.output);
    const bool hasLog = present(workFiles_.log);
    RunFiles final = files_;
    bool moved = !hasOutput && !hasLog;
    int error = 0;
    for (int n = 1; n <= kMaxNumber && !moved && (error == 0 || error == EEXIST); ++n) {
        final = NumberedFiles(files_, n);
        if (present(final.output) || present(final.log))
            continue;
        if (hasOutput && !platform::renameNoReplace(workFiles_.output, final.output, &error))
            continue;
        if (hasLog && !platform::renameNoReplace(workFiles_.log, final.log, &error)) {
            if (hasOutput)
                platform::renameNoReplace(final.output, workFiles_.output);
            continue;
        }
        moved = true;
    }
    if (moved) {
        files_ = final;
        platform::removeFolderTree(QFile::encodeName(workFolder_));
    }
    if (!ok)
        return MakeOutcome(request_.mode, false, files_.output, why);
    if (!moved)
        return MakeOutcome(request_.mode, false, files_.output,
                           QStringLiteral("Не удалось дать файлу окончательное имя; он остался в "
                                          "каталоге %1.")
                               .arg(workFolder_));
    return MakeOutcome(request_.mode, true, files_.output);
}

QString ServiceRun::folderProblem() const {
    // A prefix from the stored parameters must not lead the files out of the chosen folder.
    if (const QString problem = PrefixProblem(request_.prefix); !problem.isEmpty())
        return problem;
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
    // A refused prefix wrote nothing into the folder, and neither does the catalogue.
    if (request_.record && PrefixProblem(request_.prefix).isEmpty())
        RecordRun(request_, &outcome);
    running_ = false;
    emit finished(outcome);
}

} // namespace velmora::backup
