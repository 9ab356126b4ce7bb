// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The dongle link state machine, without threads or clocks: received bytes go
// in through receive(), time through tick(now_ms); packets to write, device
// rows, the connection's progress and the meter's notification values come out
// through a DongleLinkSink. The waits of the start-up, discovery and connect
// sequences are scheduled steps that tick() runs when they fall due.

#include "core/link/dongle_commands.h"
#include "core/link/dongle_event.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace md::link {

// One row of the "Scan Device" list: one received advertisement.
struct DeviceRow {
    int id = 0;  // the row count before the row was added
    std::string name;
    std::string mac;  // "aa:bb:cc:dd:ee:ff", most significant byte first
    int rssi = 0;
};

class DongleLinkSink {
  public:
    virtual ~DongleLinkSink() = default;
    virtual void writeToDongle(std::span<const std::uint8_t> packet) = 0;
    virtual void onDeviceRow(const DeviceRow& row) = 0;
    // A step of the connect sequence is about to be written ("connect", ...).
    virtual void onConnectStep(const std::string& step) = 0;
    // The first successful command status after connect: the frame text starts afresh.
    virtual void onLinkUp() = 0;
    // The value bytes of one notification received while connected.
    virtual void onNotification(std::span<const std::uint8_t> value) = 0;
    // Notifications are enabled: the connect sequence is over, the watchdog starts.
    virtual void onConnected() = 0;
};

// Waits of the sequences, in milliseconds.
inline constexpr std::int64_t kDiscoveryDelayMs = 500;
inline constexpr std::int64_t kFindNotifyDelayMs = 800;
inline constexpr std::int64_t kFindCommandDelayMs = 2000;
inline constexpr std::int64_t kEnableNotificationsDelayMs = 2000;

class DongleLink {
  public:
    explicit DongleLink(DongleLinkSink& sink);

    // Received bytes, appended to those still waiting and parsed.
    void receive(std::span<const std::uint8_t> bytes);

    // Dongle start-up once the port is open: drops the bytes waiting, writes
    // device init and terminate link, and leaves the link Idle. Cancels every
    // step still scheduled and restarts the device row numbering.
    void startDongle();
    // Discovery after start-up: 500 ms later the bytes waiting are dropped and
    // start discovery is written.
    void startDiscovery(std::int64_t now_ms);
    // The connect sequence for a device list address. False (and nothing
    // written) when the text is not an address.
    bool connect(std::string_view mac_text, std::int64_t now_ms);
    // A four-byte meter command, written to the command characteristic (handle
    // 0 before a connection found it).
    void sendMeterCommand(const std::array<std::uint8_t, 4>& bytes);

    // Runs the steps that are due.
    void tick(std::int64_t now_ms);
    // When the next scheduled step falls due, if any.
    std::optional<std::int64_t> nextStepDue() const;

    // Puts the link into a state directly (a captured stream is read Connected).
    void setState(LinkState state) { link_.link_state = state; }
    LinkState state() const { return link_.link_state; }
    const BleLink& link() const { return link_; }
    // The received bytes not parsed yet.
    const std::vector<std::uint8_t>& received() const { return received_; }

  private:
    struct Step {
        std::int64_t due_ms;
        std::function<void()> run;
    };

    void write(const Packet& packet);
    void schedule(std::int64_t due_ms, std::function<void()> run);
    void parse();
    bool eventStep();
    bool skipToEvent();
    void actOn(int result, std::span<const std::uint8_t> event);

    DongleLinkSink& sink_;
    BleLink link_;
    std::vector<std::uint8_t> received_;
    bool data_arrived_ = false;
    int row_count_ = 0;
    DeviceRecord device_;
    std::vector<std::uint8_t> notification_;
    std::deque<Step> steps_;  // ordered by due time
};

}  // namespace md::link
