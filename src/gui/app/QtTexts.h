#pragma once

class QCoreApplication;

namespace velmora::gui {

// Every text the user sees is Russian, including what Qt itself draws: the buttons of message
// boxes and the labels of file dialogs. Installs Qt's own Russian translations when the system
// has them (Debian package qt6-translations-l10n); without them Qt's texts stay as they are.
// Returns true when the translations were installed.
bool installQtRussianTexts(QCoreApplication& app);

} // namespace velmora::gui
