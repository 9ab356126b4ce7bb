// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QTimer>

class QComboBox;
class QLabel;
class QSettings;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace md::io {
class MeterLink;
struct AdapterList;
struct LinkFailure;
}  // namespace md::io

namespace md::link_ui {

// "Scan Device" (dialog 305): opens the dongle's port, lists the Bluetooth LE
// devices that advertise, and connects to the one selected. "Connect through"
// chooses the dongle (the port below) or one of the computer's own Bluetooth
// adapters; the choice is kept in the program's settings (`choices`). The
// dialog object lives as long as the main frame; prepare() gives each opening
// an empty list.
class CBleScan : public QDialog {
    Q_OBJECT
  public:
    CBleScan(io::MeterLink& link, QSettings& choices, QWidget* parent = nullptr);

    // Empties the device list, offers the remembered way to connect and asks
    // BlueZ for the adapters present (listed once it answers), and fills
    // "Comport" from the settings file and the serial ports present.
    void prepare();

    // The adapter chosen ("hci0"); empty for the dongle.
    QString chosenAdapter() const;

    // The port to open: a listed port's device path, or the text as typed (a
    // number or a path).
    QString portText() const;

    QComboBox* throughField() const { return through_; }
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
    // "Connect through" offers the dongle alone.
    void offerDongleOnly();
    // Offers the dongle and `selected`, then asks BlueZ for its adapters.
    void fillThrough(const QString& selected);
    // BlueZ's answer: every adapter, or why there is none.
    void showAdapters(const io::AdapterList& adapters);
    void showChosenLink();
    // Starts the dongle or the chosen adapter; false (the user told why) when
    // the dongle cannot be used. Why an adapter cannot be used arrives later,
    // from the link thread.
    bool startChosenLink();
    void onLinkFailed(const io::LinkFailure& failure);
    void fillPorts(const QString& configured);
    // Shows `text` in the status line.
    void say(const QString& text);
    // While a connection is being made only waiting is possible: Scan and
    // Connect are disabled and the busy bar runs.
    void setConnecting(bool connecting);
    void updateScanButton();
    void onConnectStep(const QString& step);
    void onConnected();
    void onPortClosed(const QString& reason);

    io::MeterLink& link_;
    QSettings& choices_;
    QComboBox* through_;
    QLabel* comport_label_;
    QComboBox* comport_;
    QPushButton* scan_;
    QPushButton* connect_;
    QTableWidget* devices_;
    QLabel* status_;
    QProgressBar* progress_;
    QTimer scan_lock_;  // keeps "Scan" disabled for ten seconds
    bool connecting_ = false;
    int adapter_lists_asked_ = 0;  // only the answer to the latest question is shown
};

}  // namespace md::link_ui
