// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A TI BLE network processor in a USB dongle with the meter behind it, without
// threads or clocks: fed the bytes the host writes and ticked with the time, it
// answers with the bytes the host would read. Faults (dropped and corrupted
// bytes, a stall, a disconnect, a refused connect) come from the options.

#include "core/link/dongle_commands.h"
#include "sim/meter_scenario.h"
#include "sim/sim_random.h"
#include "sim/simulated_meter.h"
#include "sim/simulator_options.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>

namespace md::sim {

// Attribute handles of the meter's GATT table.
inline constexpr std::uint16_t kNotifyValueHandle = 0x0025;
inline constexpr std::uint16_t kNotifyCccdHandle = 0x0026;
inline constexpr std::uint16_t kCommandValueHandle = 0x0028;
inline constexpr std::int64_t kDiscoveryDurationMs = 5000;
inline constexpr std::int64_t kAdvertisingIntervalMs = 150;

class SimulatedDongle {
  public:
    // Throws std::invalid_argument for an unknown scenario or address.
    explicit SimulatedDongle(SimulatorOptions options);

    // Bytes the host wrote to the dongle.
    void receive(std::span<const std::uint8_t> bytes, std::int64_t now_ms);
    // Bytes the host reads by `now_ms`.
    Bytes tick(std::int64_t now_ms);

    const SimulatorOptions& options() const { return options_; }
    bool connected() const { return meter_.connected(); }
    bool notifying() const { return meter_.notifying(); }
    // Live measurement frames (headers A0 80..86) the meter handed to the
    // dongle to notify, before the byte faults; those lost in a stall are not counted.
    std::uint64_t liveFramesSent() const { return meter_.liveFramesSent(); }

  private:
    void handleCommand(std::uint16_t opcode, std::span<const std::uint8_t> parameters,
                       std::int64_t now_ms);
    void handleConnect(std::span<const std::uint8_t> parameters, std::int64_t now_ms);
    void handleFindCharacteristic(std::span<const std::uint8_t> parameters, std::int64_t now_ms);
    void handleWrite(std::span<const std::uint8_t> parameters, std::int64_t now_ms);
    void reset();
    void dropLink(std::uint8_t reason, std::int64_t now_ms);
    void queue(std::int64_t due_ms, Bytes event);
    void advertise(std::int64_t now_ms);
    void notify(std::int64_t now_ms, Bytes& out);
    void applyFaults(Bytes& out);

    SimulatorOptions options_;
    link::BleAddress meter_address_{};
    link::BleAddress other_address_{};
    SimRandom values_;
    SimRandom faults_;
    SimulatedMeter meter_{options_, values_};

    Bytes from_host_;
    std::multimap<std::int64_t, Bytes> events_;  // due time -> event, in order

    bool discovering_ = false;
    std::int64_t discovery_end_ms_ = 0;
    std::int64_t next_advertisement_ms_ = 0;
    int advertisements_ = 0;
};

}  // namespace md::sim
