// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One connection to the meter, sans-IO: the link state machine, the protocol
// engine, the logger download and the link watchdog, wired together once.
// What the link received and the time go in; bytes to write and the events go
// out through a SessionSink. No threads and no clock of its own: a host calls
// it from one thread, and asks nextDeadline() when to call tick() again, so
// that it sleeps until bytes arrive or that time falls due.

#include "core/link/dongle_link.h"
#include "core/link/link_watchdog.h"
#include "core/logger/logger_download.h"
#include "core/protocol/meter_engine.h"
#include "core/session/session_sink.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace md::session {

// How the link beneath the session carries the meter's bytes.
enum class LinkKind {
    // HCI packets through the USB dongle's serial port: the session runs the
    // dongle's start-up, discovery and connect sequence.
    Dongle,
    // Notification values and command writes through the computer's own
    // Bluetooth stack, which discovers and connects by itself.
    Gatt,
};

class MeterSession final : private link::DongleLinkSink {
  public:
    MeterSession(SessionSink& sink, LinkKind kind);

    MeterSession(const MeterSession&) = delete;
    MeterSession& operator=(const MeterSession&) = delete;

    LinkKind kind() const { return kind_; }
    // The user reached the meter another way: the engine, its recording
    // state and the logger stay as they are.
    void setLinkKind(LinkKind kind) { kind_ = kind; }

    // The thread that calls the session from now on; it alone may change the
    // recording state (the first call binds it when this is never called).
    void bindToCurrentThread() { engine_.bindToCurrentThread(); }

    // What the link received at `now_ms`: serial bytes from the dongle, or
    // one notification value from the computer's stack. The watchdog learns
    // of the data first, then the steps that fell due run, so that the logger
    // download times what arrives from the right moment.
    void receive(std::span<const std::uint8_t> bytes, std::int64_t now_ms);
    // Runs what is due at `now_ms`: the link's scheduled steps, the logger's
    // timers and the watchdog's one-second check.
    void tick(std::int64_t now_ms);
    // When tick() must run next; none while nothing waits for time.
    std::optional<std::int64_t> nextDeadline() const;

    // The dongle's start-up, discovery and connect sequence (LinkKind::Dongle).
    void startDongle();
    void startDiscovery(std::int64_t now_ms);
    // False (and nothing written) when the text is not an address.
    bool connect(std::string_view mac_text, std::int64_t now_ms);
    // The computer's stack connected and enabled notifications (LinkKind::Gatt):
    // the frame text starts afresh and the watchdog starts.
    void linkConnected(std::int64_t now_ms);

    // A captured stream is replayed (the command-line decoder, fuzzing,
    // benchmarks): the link counts as connected and data as arriving from
    // the start; the watchdog stays off, since a capture has no real time.
    void replayCapture();
    // Puts the dongle link into a state directly (fuzzing starts anywhere).
    void setDongleState(link::LinkState state) { link_.setState(state); }

    // Four bytes for the meter's command characteristic.
    void sendMeterCommand(const protocol::MeterCommand& bytes);
    // Start or Stop as the user asked: the engine announces the change.
    void requestRecording(bool on) { engine_.setRecording(on); }
    // "Download Multimeter Logger" and its cancel; false when nothing started.
    bool downloadLogger() { return engine_.downloadLogger(); }
    bool cancelLoggerDownload() { return engine_.cancelLoggerDownload(); }

    // Data has arrived since the link came up and the watchdog has not found
    // it silent since.
    bool receiving() const { return watchdog_.receiving(); }
    // Bytes the serial reader should ask for per read.
    int readChunk() const { return engine_.readChunk(); }

    protocol::MeterEngine& engine() { return engine_; }
    const protocol::MeterEngine& engine() const { return engine_; }
    const logger::LoggerDownload& logger() const { return logger_; }
    const link::DongleLink& dongle() const { return link_; }
    const link::LinkWatchdog& watchdog() const { return watchdog_; }

  private:
    // DongleLinkSink
    void writeToDongle(std::span<const std::uint8_t> packet) override;
    void onDeviceRow(const link::DeviceRow& row) override;
    void onConnectStep(const std::string& step) override;
    void onLinkUp() override;
    void onNotification(std::span<const std::uint8_t> value) override;
    void onConnected() override;

    // A command goes to the meter, then every event goes out.
    void deliver(events::EngineEvent event);

    SessionSink& sink_;
    LinkKind kind_;
    std::int64_t now_ms_ = 0;  // the latest time the host told
    events::EngineEvents events_{[this](events::EngineEvent event) { deliver(std::move(event)); }};
    protocol::MeterEngine engine_{events_};
    link::LinkWatchdog watchdog_;
    logger::LoggerDownload logger_{engine_, events_, [this] { return watchdog_.receiving(); }};
    link::DongleLink link_{*this};
};

}  // namespace md::session
