/*
 * Turns the texts of an application entry into a start plan; the command alone decides whether the
 * plan is empty, a program or a document.
 */
#include "core/apps/AppStart.h"

#include "core/launch/PlatformArguments.h"
#include "core/settings/Blank.h"

#include <QFileInfo>

namespace velmora::apps {

AppStart planAppStart(const QString& command, const QString& arguments, const QString& workFolder) {
    AppStart start;
    if (settings::IsBlank(command))
        return start;
    start.program = command;
    start.workFolder = settings::TrimBlanks(workFolder).toString();
    const QString text = settings::TrimBlanks(arguments).toString();
    if (!text.isEmpty())
        start.arguments = launch::SplitPlatformArguments(text);
    const QFileInfo file(command);
    // A command that names no existing file, such as a bare "firefox", stays a Program.
    start.kind = file.isFile() && !file.isExecutable() ? AppStart::Document : AppStart::Program;
    return start;
}

} // namespace velmora::apps
