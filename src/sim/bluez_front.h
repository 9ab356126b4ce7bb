// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The simulator's second face: BlueZ as a computer's Bluetooth stack shows the
// meter on D-Bus. It owns org.bluez on the bus it is given (a private bus a
// test started, never the machine's own) and serves an adapter, the meter as
// a device that advertises while discovery runs, connects and resolves its
// service with the characteristics FFF2 (notify, through its client
// configuration) and FFF1 (command writes), and a second device that is not
// a meter. Notifications leave as changes of FFF2's "Value". The meter behind
// it is the same SimulatedMeter the dongle serves, with the same scenarios
// and faults.

#include "io/bluez_objects.h"
#include "sim/bluez_run.h"
#include "sim/sim_random.h"
#include "sim/simulated_meter.h"
#include "sim/simulator_options.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTimer>

#include <map>
#include <string>

namespace md::sim {

class BluezFront : public QDBusVirtualObject {
    Q_OBJECT
  public:
    // Throws std::invalid_argument for options the simulator rejects.
    BluezFront(SimulatorOptions options, BluezOptions bluez, QDBusConnection bus);

    // Registers the objects and takes the name org.bluez; the bus's error
    // text when that fails.
    QString start();

    std::uint64_t liveFramesSent() const { return meter_.liveFramesSent(); }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    struct Device {
        QString path;
        QString address;
        QString alias;
        bool meter = false;
        bool known = false;      // exported: seen advertising at least once
        bool connected = false;  // connected and services resolved
    };

    std::int64_t nowMs() const { return clock_.elapsed(); }
    void tick();
    void addDevice(Device& device);
    void connectDevice(Device& device);
    void disconnectDevice(Device& device);
    void exportServices(const Device& device);
    void removeServices(const Device& device);
    void setProperty(const QString& path, const QString& interface, const QString& name,
                     const QVariant& value);
    void addObject(const QString& path, const io::InterfaceMap& interfaces);
    void removeObject(const QString& path);
    Device* deviceAt(const QString& path);
    // Answers a call that is to be answered.
    bool answer(const QDBusMessage& message);
    bool properties(const QDBusMessage& message);
    bool objectCall(const QDBusMessage& message);
    void reply(const QDBusMessage& message, const QVariantList& arguments = {});
    void refuse(const QDBusMessage& message, const QString& name, const QString& text);
    // Counts a call of `member`; true when the options say to leave it unanswered.
    bool unanswered(const std::string& member);

    SimulatorOptions options_;
    BluezOptions bluez_;
    QDBusConnection bus_;
    SimRandom values_;
    SimulatedMeter meter_;
    QString adapter_path_;
    io::ManagedObjects tree_;  // what is exported now
    Device meter_device_;
    Device other_device_;
    bool discovering_ = false;
    std::map<std::string, int> calls_;  // calls of each method so far
    std::int64_t next_advertisement_ms_ = 0;
    QElapsedTimer clock_;
    QTimer timer_;
};

}  // namespace md::sim
