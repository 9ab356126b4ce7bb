// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's side of the data logger: "Download Multimeter Logger", the
// "Logger List" pane filled by the download with its progress window, and a
// chosen group (or a group the meter sends by itself) loaded into the logger
// recording.
#include <QAction>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>

#include "app/logger/logger_downloads.h"
#include "app/logger/logger_list.h"
#include "app/recordings/recording_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/dock_page_bar.h"
#include "app/shell/main_frame.h"
#include "io/meter_link.h"

namespace md::shell {

void CMainFrame::connectLogger() {
    logger_downloads_ = new logger_ui::LoggerDownloads(
        *logger_list_, this,
        [this]() -> recordings_ui::RecordingDialogs& { return recordings_->dialogs(); }, this);
    logger_ui::LoggerDownloads* downloads = logger_downloads_;
    // The download itself says when it starts (the meter may not be able to:
    // no data, or oscilloscope mode).
    connect(commands_->action(cmd::kDownloadLogger), &QAction::triggered, link_,
            &io::MeterLink::downloadLogger);
    connect(downloads, &logger_ui::LoggerDownloads::cancelRequested, link_,
            &io::MeterLink::cancelLoggerDownload);
    connect(downloads, &logger_ui::LoggerDownloads::loadPoints, recordings_,
            &recordings_ui::RecordingWindows::loadPoints);
    connect(downloads, &logger_ui::LoggerDownloads::runningChanged, this,
            &CMainFrame::updateLoggerCommand);
    // Escape cancels a download also while the main window has the keyboard
    // (the progress window does not take it from the user).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setEnabled(false);
    connect(escape, &QShortcut::activated, downloads, &logger_ui::LoggerDownloads::requestCancel);
    connect(downloads, &logger_ui::LoggerDownloads::runningChanged, escape, &QShortcut::setEnabled);
    connect(downloads, &logger_ui::LoggerDownloads::message, this,
            [this](const QString& text, const QString& caption) { onMessage(text, caption); });
    connect(downloads, &logger_ui::LoggerDownloads::status, this,
            [this](const QString& text) { statusBar()->showMessage(text, kStatusMessageMs); });
    // The pane keeps its width: the list scrolls sideways to columns wider
    // than the pane, and the recordings beside it stay where they are.
    connect(downloads, &logger_ui::LoggerDownloads::finished, this, [this] {
        dock_->show();
        dock_->pages()->setCurrentWidget(logger_list_);
    });
    updateLoggerCommand();
}

void CMainFrame::updateLoggerCommand() {
    const bool running = logger_downloads_ != nullptr && logger_downloads_->running();
    commands_->action(cmd::kDownloadLogger)->setEnabled(link_->receiving() && !running);
}

}  // namespace md::shell
