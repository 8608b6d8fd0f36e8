/*
 * Carries one launch request from stored parameters to a running platform. PlanLaunch turns the
 * parameters and the request into a LaunchPlan, and RunLaunch logs it, lets the chooser replace
 * its keys, builds the command, starts it and stamps the time. The order matters: the keys must be
 * final before the command is built, and the stamp is written only after a successful start. Clear
 * and masked credentials travel side by side in the plan, so the command that runs and the one
 * that is shown come from the same decisions.
 */
#include "core/launch/LaunchSession.h"

#include "core/Clock.h"
#include "core/MessageSink.h"
#include "core/catalogue/LastRunDate.h"
#include "core/catalogue/TreeFill.h"
#include "core/ini/IniFile.h"
#include "core/launch/AuthArgs.h"
#include "core/launch/ConnectionMask.h"
#include "core/params/PasswordProtection.h"
#include "core/settings/Blank.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"

#include <QFileInfo>

namespace velmora::launch {

namespace {

using namespace params;

// Blanks around a stored value are ignored, but letter case is not: the comparisons in PlanLaunch
// take "true" and not "True".
QString entry(const InfobaseParams& p, int index) {
    return p.value(index).trimmed();
}

// The decision text begins with the brace that closes the ID: ID "X" of generation 83 gives " {X};
// WithoutLogin=.t.; 83".
QString details(const LaunchRequest& r, const char* decision) {
    return " {" + r.id + decision + QString::number(r.generation);
}

} // namespace

SnegopatSetting ReadSnegopatSetting(int generation) {
    // The generation selects only the switch; the executable is one setting shared by the
    // generations.
    const settings::ProgramSettings saved =
        settings::loadProgramSettings(settings::GetSettingsFile(settings::DefaultFile));
    return {saved.useSnegopat(generation), saved.snegopatExe};
}

// The joining blank is there even without credentials, so keys "/UC" alone give " /UC".
QString LaunchPlan::extra(bool masked) const {
    return (masked ? maskedCredentials : credentials) + " " + keys;
}

bool IsSnegopatStarter(const QString& executable) {
    const QString name = QFileInfo(executable.trimmed()).fileName();
    return name == QLatin1String("starter.exe") || name == QLatin1String("starter");
}

LaunchPlan PlanLaunch(const LaunchRequest& r, const InfobaseParams& p, bool preview) {
    const bool designer = r.mode == LaunchMode::Designer;
    LaunchPlan plan;
    plan.modeWord = designer ? "Config" : "Enterprise";
    plan.event = designer ? "Run config" : "Run enterprise";

    const QString useCredentials = entry(p, designer ? PConfigCheckLogin : PCheckLogin);
    // Anything but "false", an empty value included, takes this branch and passes no credentials.
    // It is tested first, so the log shows CheckRequire even when the request asks for a start
    // without login.
    if (entry(p, PCheckRequire) != "false") {
        plan.loginDetails = details(r, "}; CheckRequire=.t.; ");
    } else if (r.withoutLogin || useCredentials != "true") {
        plan.loginDetails = details(r, "}; WithoutLogin=.t.; ");
    } else {
        plan.userName = entry(p, designer ? PConfigUserName : PUserName);
        plan.storedPassword = entry(p, designer ? PConfigUserPassword : PUserPassword);
        const QString clear =
            settings::IsBlank(plan.storedPassword)
                ? QString()
                : UnprotectPassword(plan.storedPassword,
                                    preview ? UnprotectReport::MessageOnly
                                            : UnprotectReport::MessageAndErrorReport);
        // The password is already in clear form here, so decode is false; true would run
        // UnprotectPassword on it a second time.
        plan.credentials = GetAuthArgs(plan.userName, clear, false);
        // The mask replaces only a non-empty password; an empty one is shown as /P"", just as it
        // is passed.
        plan.maskedCredentials =
            GetAuthArgs(plan.userName, clear.isEmpty() ? QString() : kMaskedSecret, false);
        plan.loginDetails = details(r, "}; WithoutLogin=.f.; ");
    }

    plan.dataProcessor = entry(p, PDataProcFile);
    plan.keys = entry(p, PCommandLine);
    if (entry(p, PUseAppExe) == "true")
        plan.alternativeExe = entry(p, PAppExe);

    // Runs after the AppExe step because Snegopat's starter takes precedence over it. The title
    // follows the executable finally chosen, so an AppExe named "starter.exe" gets the Snegopat
    // title even with the setting off.
    if (designer) {
        if (r.snegopat.use && !settings::IsBlank(r.snegopat.executable))
            plan.alternativeExe = r.snegopat.executable.trimmed();
        plan.balloonTitle =
            !settings::IsBlank(plan.alternativeExe) && IsSnegopatStarter(plan.alternativeExe)
                ? "Запуск Snegopat"
                : "Запуск конфигуратора";
    } else {
        plan.balloonTitle = "Запуск 1С:Предпрятие";
    }
    return plan;
}

QString ChooserDetails(const LaunchRequest& request) {
    return details(request, "}; WithParams=.f.; ");
}

LaunchResult RunLaunch(const LaunchRequest& request, const LaunchHooks& hooks, bool dryRun) {
    // The status starts as NotStarted, so the early returns that set none report exactly that.
    LaunchResult result;
    // A removed configuration (or its group) names no infobase: the platform would only be
    // handed the stand-in text as a connection string.
    if (catalogue::IsRemovedConnect(request.connection)) {
        messages().showMessage(QString::fromUtf8(kRemovedNotStartedText));
        return result;
    }
    const auto log = [&](const QString& event, const QString& text) {
        if (!dryRun && hooks.writeLog)
            hooks.writeLog(event, text);
    };
    // A read error does not end the launch: it is kept in paramsError, and the plan is made from
    // the parameters that were returned.
    const InfobaseParams params =
        ReadInfobaseParams(request.id, request.generation, &result.paramsError, !dryRun);
    result.plan = PlanLaunch(request, params, dryRun);
    LaunchPlan& plan = result.plan;
    // Logged before the chooser opens, so a launch cancelled there still leaves this line.
    log(plan.event, plan.loginDetails);

    if (request.withParams) {
        // The chooser edits a copy, so a cancelled result still holds the stored keys. A missing
        // hook counts as a cancel, and a dry run with withParams asks the chooser too.
        QString keys = plan.keys;
        if (!hooks.chooseKeys || !hooks.chooseKeys(request, plan, &keys)) {
            result.status = LaunchResult::Cancelled;
            return result;
        }
        plan.keys = keys;
        log(plan.event, ChooserDetails(request));
    }

    // The start is checked as it will run; what is shown of it has a password inside the
    // connection string masked like the credentials.
    const StartPlan start =
        BuildStartV8(request.generation, plan.modeWord, request.connection, plan.extra(false),
                     plan.alternativeExe, plan.dataProcessor);
    if (!start.ok()) {
        messages().showMessage(start.problem);
        return result;
    }
    // Only the start built from the real connection string is checked and run. This one is filled
    // in before the start, so the caller can show the command even when StartPlatform fails.
    result.preview =
        BuildStartV8(request.generation, plan.modeWord, MaskConnectionSecrets(request.connection),
                     plan.extra(true), plan.alternativeExe, plan.dataProcessor);
    if (dryRun) {
        result.status = LaunchResult::Previewed;
        return result;
    }
    if (!StartPlatform(start.command))
        return result;

    // Set before stamping: the platform is already running, so a failed stamp is reported through
    // stampError and leaves the status at Started.
    result.status = LaunchResult::Started;
    result.stamp = currentDateTime();
    StampLastRun(request.id, request.generation, result.stamp, &result.stampError);
    return result;
}

bool StampLastRun(const QString& id, int generation, const QDateTime& when, QString* error) {
    ini::IniFile file(settings::GetSettingsFile(generation));
    file.writeString(id, "LastRunDate", catalogue::FormatLastRunDate(when));
    return file.save(error);
}

} // namespace velmora::launch
