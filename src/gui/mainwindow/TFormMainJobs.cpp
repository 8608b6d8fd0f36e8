#include "gui/mainwindow/TFormMain.h"

#include "gui/backup/ServiceActions.h"
#include "gui/cache/CacheClearingPanel.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/jobs/JobsPanel.h"
#include "gui/updates/UpdateChecks.h"

#include "core/jobs/JobQueue.h"

#include <QVBoxLayout>

namespace velmora::gui {

void TFormMain::buildJobs() {
    jobQueue_ = new jobs::JobQueue(this);
    jobsPanel_ = new JobsPanel(jobQueue_, infobasePageLayout_->parentWidget());
    jobsPanel_->hide(); // until the first job
    // A dozen rows at most: the trees keep the rest of the height.
    jobsPanel_->setMaximumHeight(jobsPanel_->fontMetrics().height() * 12);
    // Between the trees and the details bar: the trees give up the room while it is shown.
    infobasePageLayout_->insertWidget(1, jobsPanel_);
    connect(jobsPanel_, &JobsPanel::openFolder, this,
            [this](const QString& folder) { OpenFolder(this, folder); });
    serviceActions_->setJobQueue(jobQueue_);
    cacheClearing_->setJobQueue(jobQueue_);
    updateChecks_->setJobQueue(jobQueue_);
}

} // namespace velmora::gui
