#pragma once

#include <QString>

namespace velmora::gui {

// A tool tip that shows text from outside (a list file, a settings file, a server, a file name)
// as the text it is: a tool tip that looks like markup would otherwise be drawn as rich text, with
// its colours, sizes and pictures. Empty stays empty (no tool tip).
QString plainToolTip(const QString& text);

} // namespace velmora::gui
