// The main window's service operations; the work is the core's, the controls are gui/backup's.
#include "gui/mainwindow/TFormMain.h"

#include "gui/backup/ServiceActions.h"

namespace velmora::gui {

void TFormMain::buildServiceActions() {
    serviceActions_ = new ServiceActions(this);
}

void TFormMain::ButActionsClick() {
    serviceActions_->ButActionsClick();
}

void TFormMain::DumpConfig(int Mode) {
    serviceActions_->DumpConfig(Mode);
}

void TFormMain::SaveZIP() {
    serviceActions_->SaveZIP();
}

void TFormMain::PopupMenuUpload_CchdbflexeClick() {
    serviceActions_->PopupMenuUpload_CchdbflexeClick();
}

} // namespace velmora::gui
