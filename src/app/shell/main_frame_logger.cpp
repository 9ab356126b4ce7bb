// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's side of the data logger: "Download Multimeter Logger", the
// "Logger List" page its downloads fill, and a chosen group (or a group the
// meter sends by itself) loaded into the logger recording.
#include <QAction>
#include <QShortcut>
#include <QTabWidget>

#include "app/logger/logger_downloads.h"
#include "app/logger/logger_list.h"
#include "app/recordings/recording_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/dock_page_bar.h"
#include "app/shell/main_frame.h"
#include "app/shell/meter_station.h"
#include "io/meter_link.h"

namespace md::shell {

void CMainFrame::connectLogger(MeterStation& station) {
    logger_ui::LoggerDownloads* downloads = &station.loggerDownloads();
    // The download itself says when it starts (the meter may not be able to:
    // no data, or oscilloscope mode).
    connect(commands_->action(cmd::kDownloadLogger), &QAction::triggered, &station.link(),
            &io::MeterLink::downloadLogger);
    connect(downloads, &logger_ui::LoggerDownloads::loadPoints, recordings_,
            &recordings_ui::RecordingWindows::loadPoints);
    // Escape cancels a download also while the main window has the keyboard
    // (the progress window does not take it from the user).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setEnabled(false);
    connect(escape, &QShortcut::activated, downloads, &logger_ui::LoggerDownloads::requestCancel);
    connect(downloads, &logger_ui::LoggerDownloads::runningChanged, escape, &QShortcut::setEnabled);
    // The pane keeps its width: the list scrolls sideways to columns wider
    // than the pane, and the recordings beside it stay where they are.
    connect(downloads, &logger_ui::LoggerDownloads::finished, this, [this] {
        dock_->show();
        dock_->pages()->setCurrentWidget(logger_list_);
    });
    updateLoggerCommand();
}

void CMainFrame::updateLoggerCommand() {
    commands_->action(cmd::kDownloadLogger)
        ->setEnabled(!stations_.empty() && station().canDownloadLogger());
}

}  // namespace md::shell
