#pragma once

#include <QString>
#include <QStringList>

namespace velmora::settings {

// The start-up steps that prepare the settings folder and the event log. The window's
// initialisation calls them in this order, with its other steps in between:
//   PrepareSettingsFolder, ..., CreateEmptyInfobaseFiles, OpenEventLog, WriteStartupLine.

// Creates the settings folder with all missing parents and returns it (with a trailing "/").
// A failure is not shown here: the file steps that follow meet it. error receives the reason.
QString PrepareSettingsFolder(QString* error = nullptr);

// Creates "ibases81.ini", "ibases82.ini" and "ibases83.ini" when missing, each holding only the
// byte-order mark (EF BB BF). Existing files are never touched. Returns one readable line for
// every file that could not be created (empty when all is well).
QStringList CreateEmptyInfobaseFiles();

// Starts the event log in the settings folder's "Log/" with the logging switch.
bool OpenEventLog(bool enabled, QString* error = nullptr);

// The first event-log line: "Starting Application (step 1)" ; "MainForm" ;
// <OS name> v.<OS version>; <computer>; <user>
void WriteStartupLine();

} // namespace velmora::settings
