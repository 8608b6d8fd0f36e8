#pragma once

#include "core/launch/StartV8.h"
#include "core/params/InfobaseParams.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace velmora::launch {

enum class LaunchMode { Enterprise, Designer };

// Snegopat for Designer mode of one generation: its starter is started in place of the platform.
struct SnegopatSetting {
    bool use = false;
    QString executable;
};

// The saved Snegopat setting of a generation ([Snegopat] UseSnegopat81/82/83 and SnegopatExe of
// "default.ini"), for callers that have no settings page to read.
SnegopatSetting ReadSnegopatSetting(int generation);

// One start of one infobase.
struct LaunchRequest {
    LaunchMode mode = LaunchMode::Enterprise;
    QString id;                // the infobase's ID (DBID)
    int generation = 83;       // 81, 82 or 83: settings file and default executable
    QString connection;        // the infobase's connection string
    bool withParams = false;   // show the launch-key chooser first
    bool withoutLogin = false; // do not pass the stored credentials
    SnegopatSetting snegopat;  // consulted in Designer mode only
};

// The decisions taken from the infobase's parameters and the request.
struct LaunchPlan {
    QString modeWord;          // "Enterprise" or "Config"
    QString event;             // event-log event: "Run enterprise" or "Run config"
    QString loginDetails;      // event-log details of the credentials decision
    QString userName;          // the user whose credentials are passed (empty when none)
    QString storedPassword;    // that user's password in stored form
    QString credentials;       // GetAuthArgs output, with the clear password
    QString maskedCredentials; // the same with a non-empty password shown as "******"
    QString keys;              // launch keys (the infobase's CommandLine, or the chooser's line)
    QString dataProcessor;     // DataProcFile
    QString alternativeExe;    // AppExe when UseAppExe is "true", or Snegopat's starter
    QString balloonTitle;

    // credentials + " " + keys; masked for showing.
    QString extra(bool masked) const;
};

// Steps that need no user: credentials (CheckRequire, WithoutLogin, the mode's use-credentials
// switch), data processor, launch keys, alternative executable, Snegopat, balloon title. A
// preview writes nothing, not even the error report of a password that does not open (its
// message still says why).
LaunchPlan PlanLaunch(const LaunchRequest& request, const params::InfobaseParams& params,
                      bool preview = false);

// True when the file name of an executable is Snegopat's starter ("starter.exe", or "starter" as
// Linux names it).
bool IsSnegopatStarter(const QString& executable);

// Event-log details written after the chooser was confirmed.
QString ChooserDetails(const LaunchRequest& request);

// What the caller supplies to a launch.
struct LaunchHooks {
    // The launch-key chooser: shows keys, lets the user edit them; false when cancelled.
    std::function<bool(const LaunchRequest&, const LaunchPlan&, QString* keys)> chooseKeys;
    // One event-log line (event, details; the source is the caller's).
    std::function<void(const QString& event, const QString& details)> writeLog;
};

struct LaunchResult {
    enum Status {
        Started,    // the platform was started and the start stamped
        Cancelled,  // the chooser was cancelled
        NotStarted, // a missing folder or executable (told), or the start failed
        Previewed,  // dry run: nothing written, nothing started
    };
    Status status = NotStarted;
    LaunchPlan plan;
    StartPlan preview;  // the command as it may be shown: passwords masked
    QDateTime stamp;    // Started: the moment written as "LastRunDate"
    QString stampError; // Started: why the stamp could not be written (the start stands)
    // Why the infobase's stored parameters could not be read (the file is unreadable; the launch
    // went on with the defaults) or the last user could not be stored.
    QString paramsError;
};

// Shown instead of a start of a removed configuration (or of the removed-configurations group).
inline constexpr char kRemovedNotStartedText[] =
    "Конфигурация была удалена из списка информационных баз: запускать нечего.";

// The whole start of one infobase as the window and the command line do it: read the parameters,
// decide, log, ask the chooser, start the platform, stamp "LastRunDate". A dry run takes the same
// decisions and checks but writes nothing (no log line, no stamp, no last user, no error report)
// and starts nothing; its preview shows "******" for a non-empty password. Messages (a missing
// folder, a password that does not open) never show a password either. A removed configuration
// is never started (kRemovedNotStartedText).
LaunchResult RunLaunch(const LaunchRequest& request, const LaunchHooks& hooks, bool dryRun = false);

// Writes "LastRunDate" = when into the infobase's section of the generation's file (atomically).
bool StampLastRun(const QString& id, int generation, const QDateTime& when,
                  QString* error = nullptr);

} // namespace velmora::launch
