// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QTimer>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace md::io {
class MeterLink;
}

namespace md::link_ui {

// "Scan Device" (dialog 305): opens the dongle's port, lists the Bluetooth LE
// devices that advertise, and connects to the one selected. The dialog object
// lives as long as the main frame; prepare() gives each opening an empty list.
class CBleScan : public QDialog {
    Q_OBJECT
  public:
    explicit CBleScan(io::MeterLink& link, QWidget* parent = nullptr);

    // Empties the device list and fills "Comport" from the settings file and
    // the serial ports present.
    void prepare();

    // The port to open: a listed port's device path, or the text as typed (a
    // number or a path).
    QString portText() const;

    QComboBox* comportField() const { return comport_; }
    QPushButton* scanButton() const { return scan_; }
    QPushButton* connectButton() const { return connect_; }
    QTableWidget* deviceList() const { return devices_; }
    QLabel* statusText() const { return status_; }
    QProgressBar* connectProgress() const { return progress_; }

    static constexpr int kScanLockMs = 10000;  // dialog timer 1
    // Time until "Scan" is enabled again; negative when it is not locked.
    int scanLockRemainingMs() const { return scan_lock_.remainingTime(); }

  public slots:
    void onScan();
    void onConnect();
    void addDevice(const QString& name, const QString& mac, int rssi);

  private:
    void fillPorts(const QString& configured);
    // While a connection is being made only waiting is possible: Scan and
    // Connect are disabled and the busy bar runs.
    void setConnecting(bool connecting);
    void updateScanButton();
    void onConnectStep(const QString& step);
    void onConnected();
    void onPortClosed(const QString& reason);

    io::MeterLink& link_;
    QComboBox* comport_;
    QPushButton* scan_;
    QPushButton* connect_;
    QTableWidget* devices_;
    QLabel* status_;
    QProgressBar* progress_;
    QTimer scan_lock_;  // keeps "Scan" disabled for ten seconds
    bool connecting_ = false;
};

}  // namespace md::link_ui
