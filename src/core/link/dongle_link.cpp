// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/dongle_link.h"

#include "core/base/hex_text.h"

#include <algorithm>

namespace md::link {
namespace {

// An event batch shorter than this is left for more bytes to arrive.
constexpr std::size_t kMinimumBatch = 12;
constexpr std::string_view kEventStart = "04ff";

std::size_t EventLengthByte(const std::string& text) {
    return static_cast<std::size_t>(base::HexDigitValue(text[4]) << 4 |
                                    base::HexDigitValue(text[5]));
}

}  // namespace

DongleLink::DongleLink(DongleLinkSink& sink) : sink_(sink) {}

void DongleLink::receive(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    base::AppendHex(receive_text_, bytes.data(), bytes.size());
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
    receive_text_.clear();
    link_.link_state = LinkState::Init;
    write(DeviceInitCommand());
    write(TerminateLinkCommand());
    link_.link_state = LinkState::Idle;
}

void DongleLink::startDiscovery(std::int64_t now_ms) {
    schedule(now_ms + kDiscoveryDelayMs, [this] {
        receive_text_.clear();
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
    while (data_arrived_ && receive_text_.size() > kMinimumBatch) {
        switch (link_.link_state) {
            case LinkState::Start:
                receive_text_.clear();
                link_.link_state = LinkState::Init;
                break;
            case LinkState::Init:
                receive_text_.clear();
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
            default:  // Idle: the text is left as it is until the next start-up
                return;
        }
    }
}

// Drops what precedes the first event start. Only byte boundaries are searched,
// since a marker straddling two bytes is not an event. Without any start the
// text is dropped too, except a last byte 04 that may begin one. Returns
// whether the text changed.
bool DongleLink::skipToEvent() {
    std::size_t at = receive_text_.find(kEventStart, 2);
    while (at != std::string::npos && at % 2 != 0) {
        at = receive_text_.find(kEventStart, at + 1);
    }
    if (at != std::string::npos) {
        receive_text_.erase(0, at);
        return true;
    }
    const bool keep_last = receive_text_.ends_with("04");
    const std::size_t keep = keep_last ? 2 : 0;
    if (receive_text_.size() == keep) {
        return false;
    }
    receive_text_.erase(0, receive_text_.size() - keep);
    return true;
}

// Parses the event at the front of the receive text. Returns false while the
// text needs more bytes.
bool DongleLink::eventStep() {
    if (!receive_text_.starts_with(kEventStart)) {
        return skipToEvent();
    }
    const std::size_t length = EventLengthByte(receive_text_);
    const std::size_t event_chars = 2 * (length + 3);
    // While discovering, an event is taken only once three more bytes follow it.
    const std::size_t needed =
        link_.link_state == LinkState::Discovering ? 2 * length + 12 : event_chars;
    if (receive_text_.size() < needed) {
        return false;
    }
    const std::vector<std::uint8_t> event =
        base::HexToBytes(std::string_view(receive_text_).substr(0, event_chars));
    const int result = ParseDongleEvent(event, link_, device_, notification_);
    receive_text_.erase(0, event_chars);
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
