// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/dongle_link.h"

#include <algorithm>

namespace md::link {
namespace {

// An event batch this short or shorter is left for more bytes to arrive.
constexpr std::size_t kMinimumBatch = 6;
constexpr std::uint8_t kEventPacket = 0x04;
constexpr std::uint8_t kVendorEvent = 0xff;

}  // namespace

DongleLink::DongleLink(DongleLinkSink& sink) : sink_(sink) {}

void DongleLink::receive(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    data_arrived_ = true;
    parse();
}

void DongleLink::write(const Packet& packet) {
    sink_.writeToDongle(packet);
}

void DongleLink::schedule(std::int64_t due_ms, std::function<void()> run) {
    auto at =
        std::upper_bound(steps_.begin(), steps_.end(), due_ms,
                         [](std::int64_t due, const Step& step) { return due < step.due_ms; });
    steps_.insert(at, Step{due_ms, std::move(run)});
}

void DongleLink::startDongle() {
    steps_.clear();
    row_count_ = 0;
    received_.clear();
    link_.link_state = LinkState::Init;
    write(DeviceInitCommand());
    write(TerminateLinkCommand());
    link_.link_state = LinkState::Idle;
}

void DongleLink::startDiscovery(std::int64_t now_ms) {
    schedule(now_ms + kDiscoveryDelayMs, [this] {
        received_.clear();
        link_.link_state = LinkState::Discovering;
        write(StartDiscoveryCommand());
    });
}

bool DongleLink::connect(std::string_view mac_text, std::int64_t now_ms) {
    const std::optional<BleAddress> address = ParseMacText(mac_text);
    if (!address) {
        return false;
    }
    steps_.clear();
    sink_.onConnectStep("cancel discovery");
    link_.link_state = LinkState::CancellingDiscovery;
    write(CancelDiscoveryCommand());
    link_.notify_cccd_handle = 0;
    link_.command_handle = 0;
    sink_.onConnectStep("connect");
    link_.link_state = LinkState::Connecting;
    write(ConnectCommand(*address));

    const std::int64_t find_notify = now_ms + kFindNotifyDelayMs;
    const std::int64_t find_command = find_notify + kFindCommandDelayMs;
    const std::int64_t enable = find_command + kEnableNotificationsDelayMs;
    schedule(find_notify, [this] {
        sink_.onConnectStep("find notify characteristic");
        write(FindCharacteristicCommand(kNotifyCharacteristicUuid));
    });
    schedule(find_command, [this] {
        sink_.onConnectStep("find command characteristic");
        write(FindCharacteristicCommand(kCommandCharacteristicUuid));
    });
    schedule(enable, [this] {
        sink_.onConnectStep("enable notifications");
        write(EnableNotificationsCommand(link_.notify_cccd_handle));
        sink_.onConnected();
    });
    return true;
}

void DongleLink::sendMeterCommand(const std::array<std::uint8_t, 4>& bytes) {
    write(MeterCommandPacket(link_.command_handle, bytes));
}

void DongleLink::tick(std::int64_t now_ms) {
    // A step may schedule or cancel others, so take them one at a time.
    while (!steps_.empty() && steps_.front().due_ms <= now_ms) {
        std::function<void()> run = std::move(steps_.front().run);
        steps_.pop_front();
        run();
    }
    parse();
}

std::optional<std::int64_t> DongleLink::nextStepDue() const {
    if (steps_.empty()) {
        return std::nullopt;
    }
    return steps_.front().due_ms;
}

void DongleLink::parse() {
    while (data_arrived_ && received_.size() > kMinimumBatch) {
        switch (link_.link_state) {
            case LinkState::Start:
                received_.clear();
                link_.link_state = LinkState::Init;
                break;
            case LinkState::Init:
                received_.clear();
                link_.link_state = LinkState::Discovering;
                break;
            case LinkState::Discovering:
            case LinkState::Connecting:
            case LinkState::Connected:
            case LinkState::CancellingDiscovery:
                if (!eventStep()) {
                    return;
                }
                break;
            default:  // Idle: the bytes are left as they are until the next start-up
                return;
        }
    }
}

// Drops what precedes the first event start after the front byte. Without any
// start the bytes are dropped too, except a last byte 04 that may begin one.
// Returns whether anything was dropped.
bool DongleLink::skipToEvent() {
    const std::array<std::uint8_t, 2> start{kEventPacket, kVendorEvent};
    const auto at = std::search(received_.begin() + 1, received_.end(), start.begin(), start.end());
    if (at != received_.end()) {
        received_.erase(received_.begin(), at);
        return true;
    }
    const std::size_t keep = received_.back() == kEventPacket ? 1 : 0;
    if (received_.size() == keep) {
        return false;
    }
    received_.erase(received_.begin(), received_.end() - static_cast<std::ptrdiff_t>(keep));
    return true;
}

// Parses the event at the front of the received bytes. Returns false while
// more bytes are needed.
bool DongleLink::eventStep() {
    if (received_[0] != kEventPacket || received_[1] != kVendorEvent) {
        return skipToEvent();
    }
    const std::size_t length = received_[2];
    const std::size_t event_bytes = length + 3;
    // While discovering, an event is taken only once three more bytes follow it.
    const std::size_t needed =
        link_.link_state == LinkState::Discovering ? event_bytes + 3 : event_bytes;
    if (received_.size() < needed) {
        return false;
    }
    const std::vector<std::uint8_t> event(
        received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(event_bytes));
    const int result = ParseDongleEvent(event, link_, device_, notification_);
    received_.erase(received_.begin(),
                    received_.begin() + static_cast<std::ptrdiff_t>(event_bytes));
    actOn(result, event);
    return true;
}

void DongleLink::actOn(int result, std::span<const std::uint8_t> event) {
    switch (link_.link_state) {
        case LinkState::Discovering:
            if (result == kResultDeviceFound) {
                sink_.onDeviceRow(DeviceRow{row_count_++, device_.name,
                                            FormatMacText(device_.address), device_.rssi});
            }
            break;
        case LinkState::Connecting:
            if (result == kResultCommandStatus) {
                link_.link_state = LinkState::Connected;
                sink_.onLinkUp();
            }
            break;
        case LinkState::Connected:
            if (result == kResultPassed && (event[3] | event[4] << 8) == kNotificationEvent) {
                sink_.onNotification(notification_);
            }
            break;
        case LinkState::CancellingDiscovery:
            if (result == kResultCommandStatus) {
                link_.link_state = LinkState::Init;
            }
            break;
        default:
            break;
    }
}

}  // namespace md::link
