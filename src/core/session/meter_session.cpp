// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/meter_session.h"

#include <algorithm>

namespace md::session {
namespace {

void Earliest(std::optional<std::int64_t>& deadline, std::optional<std::int64_t> due) {
    if (due && (!deadline || *due < *deadline)) {
        deadline = due;
    }
}

}  // namespace

MeterSession::MeterSession(SessionSink& sink, LinkKind kind) : sink_(sink), kind_(kind) {}

void MeterSession::receive(std::span<const std::uint8_t> bytes, std::int64_t now_ms) {
    if (bytes.empty()) {
        tick(now_ms);
        return;
    }
    // The data counts before a watchdog check due now, as it arrived first.
    watchdog_.onData(now_ms);
    tick(now_ms);
    if (kind_ == LinkKind::Dongle) {
        link_.receive(bytes);
    } else {
        engine_.appendNotification(bytes.data(), bytes.size());
    }
}

void MeterSession::tick(std::int64_t now_ms) {
    now_ms_ = now_ms;
    link_.tick(now_ms);
    engine_.tick(now_ms);  // the logger's retry timer and scheduled requests
    const link::LinkWatchdog::Outcome outcome = watchdog_.tick(now_ms, engine_.transferMode());
    if (outcome.transfer_mode_cleared) {
        engine_.setTransferMode(false);
        logger_.onTransferTimedOut();
        sink_.onLinkEvent(events::TransferTimedOutEvent{});
    }
    if (outcome.lost) {
        sink_.onLinkEvent(events::LinkLostEvent{});
    }
    if (outcome.first_no_signal) {
        engine_.setNoMeterState();
        sink_.onLinkEvent(events::FirstNoSignalEvent{});
    }
}

std::optional<std::int64_t> MeterSession::nextDeadline() const {
    std::optional<std::int64_t> deadline = link_.nextStepDue();
    Earliest(deadline, logger_.nextDeadline());
    Earliest(deadline, watchdog_.nextCheckDue());
    return deadline;
}

void MeterSession::startDongle() {
    link_.startDongle();
}

void MeterSession::startDiscovery(std::int64_t now_ms) {
    now_ms_ = now_ms;
    link_.startDiscovery(now_ms);
}

bool MeterSession::connect(std::string_view mac_text, std::int64_t now_ms) {
    now_ms_ = now_ms;
    return link_.connect(mac_text, now_ms);
}

void MeterSession::linkConnected(std::int64_t now_ms) {
    now_ms_ = now_ms;
    onLinkUp();
    onConnected();
}

void MeterSession::replayCapture() {
    link_.setState(link::LinkState::Connected);
    watchdog_.onData(now_ms_);
}

void MeterSession::sendMeterCommand(const protocol::MeterCommand& bytes) {
    if (kind_ == LinkKind::Dongle) {
        link_.sendMeterCommand(bytes);
    } else {
        sink_.writeToLink(bytes);
    }
}

void MeterSession::writeToDongle(std::span<const std::uint8_t> packet) {
    sink_.writeToLink(packet);
}

void MeterSession::onDeviceRow(const link::DeviceRow& row) {
    sink_.onLinkEvent(events::DeviceFoundEvent{row});
}

void MeterSession::onConnectStep(const std::string& step) {
    sink_.onLinkEvent(events::ConnectStepEvent{step});
}

void MeterSession::onLinkUp() {
    engine_.frameText().clear();
}

void MeterSession::onNotification(std::span<const std::uint8_t> value) {
    engine_.appendNotification(value.data(), value.size());
}

void MeterSession::onConnected() {
    watchdog_.start(now_ms_);
    sink_.onLinkEvent(events::ConnectedEvent{});
}

void MeterSession::deliver(events::EngineEvent event) {
    if (const auto* command = std::get_if<events::MeterCommandEvent>(&event)) {
        sendMeterCommand(command->bytes);
    }
    sink_.onEngineEvent(std::move(event));
}

}  // namespace md::session
