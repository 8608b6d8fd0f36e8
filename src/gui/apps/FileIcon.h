#pragma once

#include <QIcon>
#include <QString>

namespace velmora::gui {

// The icon of a file as the desktop shows it. A desktop entry gives its own Icon (a theme icon
// name or a picture file); a program its theme icon when the theme has one by the program's
// name; anything else the icon of its file type. A bare program name is looked up on PATH first.
// small: the icon is meant for 16 pixels (the result is a QIcon either way; the size is the
// caller's choice when drawing it).
QIcon GetFileIcon(const QString& fileName, bool small = false);

// A theme icon by its name, or by the symbolic form some themes carry alone; null when the theme
// has neither.
QIcon themeIcon(const QString& name);

} // namespace velmora::gui
