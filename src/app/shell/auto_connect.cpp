// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/auto_connect.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "app/link/ble_scan.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/meter_station.h"
#include "io/meter_link.h"

namespace md::shell {

AutoConnect::AutoConnect(CMainFrame& frame, bool start_recording)
    : QObject(&frame), frame_(frame), start_recording_(start_recording) {
    QTimer::singleShot(0, this, &AutoConnect::start);
    if (start_recording_) {
        connect(&frame_.station().link(), &io::MeterLink::engineEvent, this,
                [this](const events::EngineEvent& event) {
                    if (std::holds_alternative<protocol::ReadingEvent>(event))
                        onReading();
                });
    }
}

void AutoConnect::start() {
    frame_.commands().action(cmd::kConnectBle)->trigger();
    link_ui::CBleScan* dialog = frame_.scanDialog();
    // Queued: a row's cells are filled after it is inserted.
    connect(dialog->deviceList()->model(), &QAbstractItemModel::rowsInserted, this,
            &AutoConnect::onFirstDevice, Qt::QueuedConnection);
    // A remembered meter that does not advertise: the first device once
    // discovery had its time.
    QTimer::singleShot(kFirstDeviceAfterMs, this, [this] {
        if (!chosen_ && frame_.scanDialog()->deviceList()->rowCount() > 0) {
            choose(0);
        }
    });
    dialog->scanButton()->click();
}

// The meter connected to last time when it is listed; without one, the first
// device (an adapter also lists other devices nearby).
void AutoConnect::onFirstDevice() {
    if (chosen_) {
        return;
    }
    link_ui::CBleScan* dialog = frame_.scanDialog();
    const QString remembered = frame_.station().link().address();
    int row = remembered.isEmpty() ? 0 : -1;
    for (int i = 0; i < dialog->deviceList()->rowCount() && row < 0; ++i) {
        const QTableWidgetItem* mac = dialog->deviceList()->item(i, 2);
        if (mac && mac->text().compare(remembered, Qt::CaseInsensitive) == 0) {
            row = i;
        }
    }
    if (row >= 0) {
        choose(row);
    }
}

void AutoConnect::choose(int row) {
    chosen_ = true;
    link_ui::CBleScan* dialog = frame_.scanDialog();
    dialog->deviceList()->selectRow(row);
    // Leave the row on screen for a moment, as a user would.
    QTimer::singleShot(300, dialog->connectButton(), &QPushButton::click);
}

void AutoConnect::onReading() {
    if (!start_recording_) {
        return;
    }
    QAction* start = frame_.commands().action(cmd::kStart);
    if (start->isEnabled()) {
        start_recording_ = false;
        start->trigger();
    }
}

}  // namespace md::shell
