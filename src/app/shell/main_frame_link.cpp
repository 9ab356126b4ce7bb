// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's side of its meter: what the station hands on (readings to
// the recording windows, messages, status lines), the "Scan Device" dialog,
// and Start/Stop with their enabling by `recording`.
#include <QAction>

#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <algorithm>

#include "app/link/ble_scan.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "app/run/run_windows.h"
#include "app/scope/scope_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/dock_page_bar.h"
#include "app/shell/main_frame.h"
#include "app/shell/meter_station.h"
#include "io/meter_link.h"

namespace md::shell {

void CMainFrame::connectStation(MeterStation& station) {
    connect(&station, &MeterStation::reading, recordings_,
            &recordings_ui::RecordingWindows::onReading);
    connect(&station, &MeterStation::recordingState, this,
            [this](const protocol::RecordingStateEvent& state) {
                recordings_->onRecordingState(state);
                updateRecordingCommands();
            });
    connect(&station, &MeterStation::journalNotice, recordings_,
            &recordings_ui::RecordingWindows::onJournalNotice);
    connect(&station, &MeterStation::message, this,
            [this](const QString& text, const QString& caption) { onMessage(text, caption); });
    connect(&station, &MeterStation::statusMessage, this,
            [this](const QString& text, int timeout_ms) {
                statusBar()->showMessage(text, timeout_ms);
            });
    connect(&station, &MeterStation::loggerAvailabilityChanged, this,
            &CMainFrame::updateLoggerCommand);
    // A capture file that cannot be opened is told as every other file is.
    connect(&station.scope(), &scope_ui::ScopeWindows::fileError, this,
            [this](const QString& text) { recordings_->dialogs().showError(text); });
    // A scan restarts the dongle, which ends any connection.
    connect(scan_dialog_->scanButton(), &QPushButton::clicked, &station,
            &MeterStation::scanStarted);

    // Com Port > "Reconnect Automatically"; the user choosing a device is not
    // interrupted.
    const QString setting = QStringLiteral("Link/ReconnectAutomatically");
    station.allowReconnectWhile([this] { return !scan_dialog_->isVisible(); });
    QAction* automatic = commands_->action(cmd::kReconnect);
    automatic->setChecked(app_settings_.value(setting, true).toBool());
    station.setReconnecting(automatic->isChecked());
    connect(automatic, &QAction::toggled, &station, [this, &station, setting](bool on) {
        station.setReconnecting(on);
        app_settings_.setValue(setting, on);
    });
    updateRecordingCommands();
}

void CMainFrame::onMessage(const QString& text, const QString& caption) {
    // Decoding never waits for the box. A frame that raises the same message
    // again while its box is open would only pile up copies of it.
    // (The box's own text may differ: a long name gets line break chances.)
    if (message_box_ != nullptr && message_box_->isVisible() && message_text_ == text) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, caption.isEmpty() ? windowTitle() : caption,
                                text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    message_box_ = box;
    message_text_ = text;
}

// Right of the docking pane, 130 pixels below the window's top, as wide as
// the rest of the window; its bottom stays above the status bar, whose link
// state must stay in sight. The scope windows keep it on the screen.
QRect CMainFrame::scopeWindowPlacement() const {
    const int pane = dock_->isVisible() ? dock_->width() : 0;
    const QPoint origin = mapToGlobal(QPoint(pane + 10, 130));
    const int bottom = statusBar()->isVisible() ? statusBar()->mapToGlobal(QPoint(0, 0)).y()
                                                : mapToGlobal(QPoint(0, height())).y();
    return QRect(origin, QSize(std::max(400, width() - pane), std::max(300, bottom - origin.y())));
}

void CMainFrame::showScanDialog() {
    scan_dialog_->prepare();
    scan_dialog_->setModal(true);
    scan_dialog_->show();
    scan_dialog_->raise();
    scan_dialog_->activateWindow();
}

void CMainFrame::onStart() {
    if (!station().link().receiving()) {
        statusBar()->showMessage(QStringLiteral("No meter data: connect first"), kStatusMessageMs);
        return;
    }
    runs_->beginLiveRun();  // the recordings opened from now on are one run
    recordings_->start();   // asks the link to record; its answer enables Stop
}

void CMainFrame::onStop() {
    recordings_->stop();
    runs_->endLiveRun();
}

void CMainFrame::updateRecordingCommands() {
    const bool recording = station().link().recording();
    commands_->action(cmd::kStart)->setEnabled(!recording);
    commands_->action(cmd::kStop)->setEnabled(recording);
    updateLoggerCommand();  // follows `receiving` too
}

}  // namespace md::shell
