// The main frame's side of the meter link: what arrives from the link thread
// (always as queued copies, so everything here runs on the user-interface
// thread), the link watchdog's no-signal handling, the "Scan Device" dialog,
// and Start/Stop with their enabling by `recording`.
#include <QAction>
#include <QMessageBox>
#include <QStatusBar>

#include "ble_scan.h"
#include "command_actions.h"
#include "command_ids.h"
#include "display/left_dlg.h"
#include "io/meter_link.h"
#include "main_frame.h"
#include "recording_host.h"

namespace md {

void CMainFrame::connectLink() {
    io::MeterLink* link = link_;
    connect(link, &io::MeterLink::readingDecoded, this, &CMainFrame::onReading);
    connect(link, &io::MeterLink::messageRaised, this, &CMainFrame::onMessage);
    connect(link, &io::MeterLink::scopeModeEntered, panel_, &CLeftDlg::enterScopeMode);
    connect(link, &io::MeterLink::linkLost, this, &CMainFrame::onLinkLost);
    connect(link, &io::MeterLink::noSignalFirstTime, this, &CMainFrame::onNoSignalFirstTime);
    // An unplugged dongle is not one of the program's message boxes; the status
    // bar tells it without interrupting the user.
    connect(link, &io::MeterLink::portClosed, this,
            [this](const QString& reason) { statusBar()->showMessage(reason, kPortMessageMs); });
    updateRecordingCommands();
}

void CMainFrame::onReading(const ReadingEvent& event) {
    panel_->applyReading(event);
    // A saved-reading frame clears `recording` on the link thread.
    updateRecordingCommands();
}

void CMainFrame::onMessage(const QString& text) {
    // Decoding never waits for the box. A frame that raises the same message
    // again while its box is open would only pile up copies of it.
    if (message_box_ != nullptr && message_box_->isVisible() && message_box_->text() == text) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    message_box_ = box;
}

void CMainFrame::onLinkLost() {
    if (progress_dialog_ != nullptr) {
        progress_dialog_->close();
        progress_dialog_->deleteLater();
    }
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
    if (!link_->receiving() || recording_host_ == nullptr) {
        return;
    }
    if (recording_host_->openLiveRecording()) {
        link_->setRecording(true);
    }
    updateRecordingCommands();
}

void CMainFrame::onStop() {
    if (recording_host_ != nullptr && recording_host_->stopLiveRecordings()) {
        link_->setRecording(false);
    }
    updateRecordingCommands();
}

void CMainFrame::updateRecordingCommands() {
    const bool recording = link_->recording();
    commands_->action(cmd::kStart)->setEnabled(!recording);
    commands_->action(cmd::kStop)->setEnabled(recording);
}

}  // namespace md
