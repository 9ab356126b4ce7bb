// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The meter through the computer's own Bluetooth adapter: Qt Bluetooth (BlueZ
// over D-Bus on Linux) as the central. LE discovery on the chosen adapter,
// connect by address (looking for the device first when BlueZ does not know
// it yet), the service holding the characteristics FFF2 (notify) and FFF1
// (command), notifications on through FFF2's client configuration, commands
// written to FFF1 with or without response as its properties allow. Lives on
// the link thread; what happens goes to a GattLinkSink there.

#include "core/link/dongle_link.h"
#include "io/link_failure.h"

#include <QBluetoothAddress>
#include <QElapsedTimer>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyService>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QLowEnergyController;

namespace md::io {

// Qt Bluetooth warns about its own backend on every connection ("Using BlueZ
// LE DBus API", a management socket it could not open): notices for its
// developers, not for ours. The programs hide them at start-up; the
// QT_LOGGING_RULES variable still shows them.
void HideBluetoothBackendNotices();

class GattLinkSink {
  public:
    virtual ~GattLinkSink() = default;
    virtual void onDeviceFound(const link::DeviceRow& row) = 0;
    virtual void onConnectStep(const QString& step) = 0;
    // Notifications are on: the meter's data flows from now.
    virtual void onLinkUp() = 0;
    // One notification value of FFF2.
    virtual void onValue(std::span<const std::uint8_t> value) = 0;
    virtual void onFailure(const LinkFailure& failure) = 0;
};

class GattLink : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDiscoveryMs = 10000;
    static constexpr int kConnectTimeoutMs = 15000;
    // BlueZ confirms a discovery within milliseconds; one it has not
    // confirmed by then never started (the request went unanswered).
    static constexpr int kDiscoveryConfirmMs = 2000;

    GattLink(QString adapter_name, GattLinkSink& sink, QObject* parent = nullptr);
    ~GattLink() override;

    const QString& adapterName() const { return adapter_name_; }
    // LE discovery for kDiscoveryMs: every advertising device once, as a row.
    void startDiscovery();
    // Connects to `mac` and enables notifications; a connection held before
    // is closed first.
    void connectTo(const QString& mac);
    // Four command bytes for FFF1; nothing while the link is not up.
    void write(std::span<const std::uint8_t> bytes);
    // Ends discovery and the connection.
    void close();

  private:
    // The adapter's address when it is there and on; otherwise the failure
    // is reported and there is none.
    bool checkAdapter();
    void startAgent();
    void onDeviceDiscovered(const QBluetoothDeviceInfo& info);
    void onDiscoveryEnded();
    // Fails the discovery when BlueZ does not say that it runs.
    void confirmDiscovery();
    void createController();
    void onControllerError();
    void onServicesDiscovered();
    void onServiceState(QLowEnergyService* service);
    void useMeterService(QLowEnergyService* service);
    void onNotificationsEnabled(const QLowEnergyDescriptor& descriptor);
    void onDisconnected();
    void fail(LinkFailure::Kind kind, const QString& message);
    void dropController();

    QString adapter_name_;
    GattLinkSink& sink_;
    QBluetoothAddress adapter_address_;
    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> agent_;
    std::unique_ptr<QLowEnergyController> controller_;
    std::vector<std::unique_ptr<QLowEnergyService>> services_;
    int services_pending_ = 0;
    QLowEnergyService* meter_service_ = nullptr;
    QLowEnergyCharacteristic command_;
    QLowEnergyService::WriteMode write_mode_ = QLowEnergyService::WriteWithResponse;
    QString target_;          // the address being connected to, upper case
    bool searching_ = false;  // discovery runs to find target_
    bool searched_ = false;   // ... and has run once for this connect
    bool up_ = false;
    QTimer connect_timer_;
    QTimer discovery_confirm_;
    QElapsedTimer agent_started_;  // when the discovery was asked for
    std::set<QString> listed_;     // addresses listed by this discovery
    int rows_ = 0;
};

}  // namespace md::io
