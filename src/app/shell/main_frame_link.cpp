// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's side of the meter link: what arrives from the link thread
// (always as queued copies, so everything here runs on the user-interface
// thread), the link watchdog's no-signal handling, the "Scan Device" dialog,
// and Start/Stop with their enabling by `recording`.
#include <QAction>

#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "app/display/left_dlg.h"
#include "app/link/adapter_power.h"
#include "app/link/ble_scan.h"
#include "app/logger/logger_downloads.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "app/run/run_windows.h"
#include "app/scope/scope_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/dock_page_bar.h"
#include "app/shell/main_frame.h"
#include "app/shell/status_panes.h"
#include "io/link_reconnector.h"
#include "io/meter_link.h"

namespace md::shell {

void CMainFrame::connectLink() {
    io::MeterLink* link = link_;
    connect(link, &io::MeterLink::engineEvent, this, &CMainFrame::onEngineEvent);
    connect(scope_, &scope_ui::ScopeWindows::message, this,
            [this](const QString& text) { onMessage(text); });
    // A capture file that cannot be opened is told as every other file is.
    connect(scope_, &scope_ui::ScopeWindows::fileError, this,
            [this](const QString& text) { recordings_->dialogs().showError(text); });
    connect(link, &io::MeterLink::linkLost, this, &CMainFrame::onLinkLost);
    connect(link, &io::MeterLink::noSignalFirstTime, this, &CMainFrame::onNoSignalFirstTime);
    // An unplugged dongle is not one of the program's message boxes; the status
    // bar tells it without interrupting the user.
    connect(link, &io::MeterLink::portClosed, this, [this](const QString& reason) {
        statusBar()->showMessage(reason, kStatusMessageMs);
        link_status_->setNotConnected();
    });
    connect(link, &io::MeterLink::connected, this, [this] {
        adapter_question_asked_ = false;
        link_status_->setConnected(link_->settings().ReadMacSetting(), link_->adapter());
    });
    // A scan restarts the dongle, which ends any connection.
    connect(scan_dialog_->scanButton(), &QPushButton::clicked, link_status_,
            &LinkStatusPane::setNotConnected);
    connectReconnector();
    updateRecordingCommands();
}

void CMainFrame::connectReconnector() {
    const QString setting = QStringLiteral("Link/ReconnectAutomatically");
    reconnector_ = new io::LinkReconnector(*link_, this);
    // The user choosing a device or answering the switch-on question is not
    // interrupted.
    reconnector_->setAllowed([this] { return !scan_dialog_->isVisible() && !switch_on_open_; });
    QAction* automatic = commands_->action(cmd::kReconnect);
    automatic->setChecked(app_settings_.value(setting, true).toBool());
    reconnector_->setEnabled(automatic->isChecked());
    connect(automatic, &QAction::toggled, this, [this, setting](bool on) {
        reconnector_->setEnabled(on);
        app_settings_.setValue(setting, on);
    });
    // Each stays until the link is back or the next attempt starts.
    connect(reconnector_, &io::LinkReconnector::attemptStarted, this,
            [this](int attempt) { statusBar()->showMessage(reconnectingText(attempt)); });
    connect(
        reconnector_, &io::LinkReconnector::attemptFailed, this,
        [this](int attempt, const QString& why, bool adapter_off) {
            statusBar()->showMessage(QStringLiteral("%1: %2").arg(reconnectingText(attempt), why));
            if (adapter_off) {
                // Asked once the reconnector's own call has returned.
                QTimer::singleShot(0, this, [this, why] { offerToSwitchAdapterOn(why); });
            }
        });
    connect(reconnector_, &io::LinkReconnector::reconnected, this, [this] {
        adapter_question_asked_ = false;
        statusBar()->showMessage(
            QStringLiteral("Reconnected to %1").arg(link_->settings().ReadMacSetting().toUpper()),
            kStatusMessageMs);
    });
}

QString CMainFrame::reconnectingText(int attempt) const {
    const QString mac = link_->settings().ReadMacSetting().toUpper();
    const QString through = link_->adapter().isEmpty()
                                ? QString()
                                : QStringLiteral(" through %1").arg(link_->adapter());
    return QStringLiteral("Reconnecting to %1%2 (attempt %3)").arg(mac, through).arg(attempt);
}

void CMainFrame::offerToSwitchAdapterOn(const QString& why) {
    if (adapter_question_asked_ || link_->adapter().isEmpty()) {
        return;
    }
    adapter_question_asked_ = true;
    switch_on_open_ = true;
    link_ui::OfferToSwitchOn(
        this, QStringLiteral("Bluetooth"), link_->adapter(), why, [this](bool switched_on) {
            switch_on_open_ = false;
            if (switched_on) {
                statusBar()->showMessage(QStringLiteral("%1 is switched on: the next attempt "
                                                        "follows.")
                                             .arg(link_->adapter()));
            }
        });
}

// Where the engine's events reach the program.
void CMainFrame::onEngineEvent(const events::EngineEvent& event) {
    std::visit(
        events::Overloaded{
            [this](const protocol::ReadingEvent& reading) { onReading(reading); },
            [this](const events::MessageEvent& message) {
                // A logger group's impossible start date is an error.
                const bool date_wrong = message.text == logger::kDateTimeWrongMessage;
                onMessage(QString::fromStdString(message.text),
                          date_wrong ? QStringLiteral("error") : QString());
            },
            [this](const events::ScopeModeEvent& scope) {
                panel_->enterScopeMode(scope.dial_position, scope.dial_changed);
            },
            [this](const events::WaveformBlockEvent& block) {
                link_status_->dataArrived();
                scope_->onWaveformBlock(block.text);
            },
            [this, &event](const protocol::LoggerProgress&) { logger_downloads_->onEvent(event); },
            [this](const protocol::RecordingStateEvent& state) { onRecordingState(state); },
            [](const events::MeterCommandEvent&) {},
            [this, &event](const events::LoggerStartedEvent&) {
                logger_downloads_->onEvent(event);
            },
            [this, &event](const logger::LoggerDirectoryEvent&) {
                logger_downloads_->onEvent(event);
            },
            [this, &event](const logger::LoggerGroupEvent&) { logger_downloads_->onEvent(event); },
            [this, &event](const events::LoggerDoneEvent&) { logger_downloads_->onEvent(event); },
            [this, &event](const logger::LoggerTransferEvent&) {
                logger_downloads_->onEvent(event);
            },
            [this, &event](const logger::LoggerStoppedEvent&) {
                logger_downloads_->onEvent(event);
            },
        },
        event);
}

void CMainFrame::onReading(const protocol::ReadingEvent& event) {
    link_status_->dataArrived();
    panel_->applyReading(event);
    updateLoggerCommand();  // follows `receiving`
    recordings_->onReading(event);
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

void CMainFrame::onLinkLost() {
    link_status_->setNoData();
    logger_downloads_->onLinkLost();
}

void CMainFrame::onNoSignalFirstTime() {
    panel_->setWaveformMemoryPanelVisible(false);
    panel_->setNoMeterState();
}

void CMainFrame::showScanDialog() {
    scan_dialog_->prepare();
    scan_dialog_->setModal(true);
    scan_dialog_->show();
    scan_dialog_->raise();
    scan_dialog_->activateWindow();
}

void CMainFrame::onStart() {
    if (!link_->receiving()) {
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

// The link thread announces every change of `recording`. A logger group stops
// the live windows as Stop does (a group the meter sends by itself once its
// first block shows it is real), or a later Start would feed them again beside
// its new window. A Start the link thread has not taken yet turns recording on
// again after the group and keeps its window.
void CMainFrame::onRecordingState(const protocol::RecordingStateEvent& state) {
    recordings_->onRecordingState(state);
    updateRecordingCommands();
}

void CMainFrame::updateRecordingCommands() {
    const bool recording = link_->recording();
    commands_->action(cmd::kStart)->setEnabled(!recording);
    commands_->action(cmd::kStop)->setEnabled(recording);
    updateLoggerCommand();  // follows `receiving` too
}

}  // namespace md::shell
