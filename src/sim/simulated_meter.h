// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The meter as a BLE peripheral, without threads or clocks and without the
// radio's framing: it is connected and disconnected, has notifications on its
// value characteristic (FFF2) switched on and off, takes four-byte commands on
// its command characteristic (FFF1), and hands out notification values of at
// most 20 bytes, one every few milliseconds. The simulated dongle wraps it in
// HCI packets; the simulated BlueZ serves it as D-Bus objects. The meter's
// faults (a stall, a dropped link) come from the options.

#include "sim/meter_scenario.h"
#include "sim/sim_random.h"
#include "sim/simulator_options.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace md::sim {

// Time between two notifications on the simulated BLE link.
inline constexpr std::int64_t kNotificationIntervalMs = 5;
// The largest notification value (the default ATT MTU of 23 less the header).
inline constexpr std::size_t kNotificationValueBytes = 20;

class SimulatedMeter {
  public:
    // Throws std::invalid_argument for an unknown scenario.
    SimulatedMeter(const SimulatorOptions& options, SimRandom& values);

    // A fresh meter: link down, the scenario from its start.
    void reset();
    // The link came up at `now_ms` (stall and disconnect faults count from here).
    void connect(std::int64_t now_ms);
    void disconnect();
    // The client enabled or disabled notifications; enabling starts the meter.
    void setNotifying(bool enable, std::int64_t now_ms);
    // Four bytes written to the command characteristic.
    void write(const protocol::MeterCommand& command, std::int64_t now_ms);

    // Runs the meter until `now_ms`. False when the meter dropped the link
    // itself (--disconnect-after): it is disconnected now.
    bool run(std::int64_t now_ms);
    // The notification values due by `now_ms`, oldest first.
    std::vector<Bytes> takeNotifications(std::int64_t now_ms);

    bool connected() const { return connected_; }
    bool notifying() const { return notifying_; }
    // Live measurement frames (headers A0 80..86) the meter sent; those lost
    // in a stall are not counted.
    std::uint64_t liveFramesSent() const { return live_frames_sent_; }

  private:
    bool stalled(std::int64_t now_ms) const;
    void stop();

    const SimulatorOptions& options_;
    SimRandom& values_;
    std::unique_ptr<MeterScenario> scenario_;
    bool connected_ = false;
    bool notifying_ = false;
    std::int64_t connected_ms_ = 0;
    int commands_received_ = 0;
    std::uint64_t live_frames_sent_ = 0;
    std::optional<std::int64_t> command_stall_ms_;  // when the command-counted stall began
    Bytes meter_bytes_;                             // waiting to be notified
    std::int64_t next_notification_ms_ = 0;
};

}  // namespace md::sim
