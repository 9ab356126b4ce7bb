// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private system bus (dbus-daemon) for one test, with meterdesk-sim --bluez
// on it as BlueZ. The test process points its children at the bus through
// DBUS_SYSTEM_BUS_ADDRESS.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace md::e2e {

class SimulatedBluez {
  public:
    // Without `bluez`, nothing owns org.bluez on the bus (BlueZ not running).
    explicit SimulatedBluez(const QStringList& simulator_arguments, bool bluez = true);
    ~SimulatedBluez();

    SimulatedBluez(const SimulatedBluez&) = delete;
    SimulatedBluez& operator=(const SimulatedBluez&) = delete;

    // Stops the simulator and returns its last line ({"event":"stopped",...}).
    nlohmann::json stop();

    QString address;
    nlohmann::json first_line;

  private:
    QProcess bus_;
    QProcess simulator_;
};

}  // namespace md::e2e
