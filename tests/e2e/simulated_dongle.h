// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// meterdesk-sim on its pseudo-terminal for the length of a test: the port a
// program opens as the dongle's, the meter's address and name, and the
// events the simulator prints (the dongle unplugged and plugged in again).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace md::e2e {

class SimulatedDongle {
  public:
    explicit SimulatedDongle(const QStringList& arguments);
    ~SimulatedDongle() { stop(); }

    SimulatedDongle(const SimulatedDongle&) = delete;
    SimulatedDongle& operator=(const SimulatedDongle&) = delete;

    // The next line the simulator prints whose "event" is `event`, waiting up
    // to `timeout_ms` for it; lines of other events are passed over.
    std::optional<nlohmann::json> waitForEvent(const std::string& event, int timeout_ms);
    void stop();

    QString port;
    QString mac;
    std::string name;

  private:
    QProcess process_;
};

}  // namespace md::e2e
