// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_dongle.h"

#include "core/link/dongle_commands.h"
#include "core/link/dongle_event.h"
#include "sim/hci_events.h"

#include <algorithm>
#include <stdexcept>

namespace md::sim {
namespace {

constexpr std::uint8_t kCommandPacket = 0x01;

constexpr std::uint8_t kStatusUnknownCommand = 0x01;
constexpr std::uint8_t kReasonSupervisionTimeout = 0x08;
constexpr std::uint8_t kReasonHostTerminated = 0x16;
constexpr std::int64_t kStatusDelayMs = 2;
constexpr std::int64_t kAnswerDelayMs = 40;

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

SimulatedDongle::SimulatedDongle(SimulatorOptions options)
    : options_(std::move(options)), values_(options_.seed), faults_(options_.seed ^ 0x5eed) {
    const auto address = link::ParseMacText(options_.mac);
    if (!address) {
        throw std::invalid_argument("not a device address: " + options_.mac);
    }
    meter_address_ = *address;
    other_address_ = {0x3c, 0x71, 0xbf, 0x02, 0x9e, 0x58};
}

void SimulatedDongle::queue(std::int64_t due_ms, Bytes event) {
    events_.emplace(due_ms, std::move(event));
}

void SimulatedDongle::receive(std::span<const std::uint8_t> bytes, std::int64_t now_ms) {
    from_host_.insert(from_host_.end(), bytes.begin(), bytes.end());
    while (true) {
        // Anything before a command packet type byte is line noise.
        const auto start = std::find(from_host_.begin(), from_host_.end(), kCommandPacket);
        from_host_.erase(from_host_.begin(), start);
        if (from_host_.size() < 4) {
            return;
        }
        const std::size_t size = 4 + std::size_t{from_host_[3]};
        if (from_host_.size() < size) {
            return;
        }
        const Bytes packet(from_host_.begin(),
                           from_host_.begin() + static_cast<std::ptrdiff_t>(size));
        from_host_.erase(from_host_.begin(),
                         from_host_.begin() + static_cast<std::ptrdiff_t>(size));
        handleCommand(Le16(packet, 1), std::span(packet).subspan(4), now_ms);
    }
}

void SimulatedDongle::reset() {
    discovering_ = false;
    events_.clear();
    meter_.reset();
}

void SimulatedDongle::dropLink(std::uint8_t reason, std::int64_t now_ms) {
    meter_.disconnect();
    queue(now_ms, LinkTerminatedEvent(reason));
}

void SimulatedDongle::handleCommand(std::uint16_t opcode, std::span<const std::uint8_t> parameters,
                                    std::int64_t now_ms) {
    const std::int64_t status_ms = now_ms + kStatusDelayMs;
    switch (opcode) {
        case link::kDeviceInitOpcode:
            reset();
            queue(status_ms, CommandStatusEvent(kStatusSuccess, opcode));
            queue(now_ms + 30,
                  DeviceInitDoneEvent(link::BleAddress{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
            break;
        case link::kTerminateLinkOpcode:
            if (meter_.connected()) {
                queue(status_ms, CommandStatusEvent(kStatusSuccess, opcode));
                dropLink(kReasonHostTerminated, now_ms + kAnswerDelayMs);
            } else {
                queue(status_ms, CommandStatusEvent(kStatusNotConnected, opcode));
            }
            break;
        case link::kStartDiscoveryOpcode:
            queue(status_ms, CommandStatusEvent(kStatusSuccess, opcode));
            discovering_ = true;
            discovery_end_ms_ = now_ms + kDiscoveryDurationMs;
            next_advertisement_ms_ = now_ms + 20;
            break;
        case link::kCancelDiscoveryOpcode:
            if (discovering_) {
                discovering_ = false;
                queue(status_ms, CommandStatusEvent(kStatusSuccess, opcode));
                queue(status_ms + 1, DiscoveryDoneEvent(std::span(&meter_address_, 1)));
            } else {
                queue(status_ms, CommandStatusEvent(kStatusIncorrectMode, opcode));
            }
            break;
        case link::kConnectOpcode:
            handleConnect(parameters, now_ms);
            break;
        case link::kFindCharacteristicOpcode:
            handleFindCharacteristic(parameters, now_ms);
            break;
        case link::kWriteCharacteristicOpcode:
            handleWrite(parameters, now_ms);
            break;
        default:
            queue(status_ms, CommandStatusEvent(kStatusUnknownCommand, opcode));
            break;
    }
}

void SimulatedDongle::handleConnect(std::span<const std::uint8_t> parameters, std::int64_t now_ms) {
    if (parameters.size() < 9 || options_.fail_connect || meter_.connected()) {
        queue(now_ms + kStatusDelayMs, CommandStatusEvent(kStatusNotReady, link::kConnectOpcode));
        return;
    }
    queue(now_ms + kStatusDelayMs, CommandStatusEvent(kStatusSuccess, link::kConnectOpcode));
    link::BleAddress address{};
    std::copy_n(parameters.begin() + 3, 6, address.begin());
    if (address != meter_address_) {
        return;  // nobody answers: the dongle keeps trying until cancelled
    }
    const std::int64_t connected_ms = now_ms + 60;
    meter_.connect(connected_ms);
    queue(connected_ms, LinkEstablishedEvent(kStatusSuccess, meter_address_));
}

void SimulatedDongle::handleFindCharacteristic(std::span<const std::uint8_t> parameters,
                                               std::int64_t now_ms) {
    if (!meter_.connected() || parameters.size() < 8) {
        queue(now_ms + kStatusDelayMs,
              CommandStatusEvent(kStatusNotConnected, link::kFindCharacteristicOpcode));
        return;
    }
    queue(now_ms + kStatusDelayMs,
          CommandStatusEvent(kStatusSuccess, link::kFindCharacteristicOpcode));
    const std::uint16_t uuid = Le16(parameters, 6);
    if (uuid == link::kNotifyCharacteristicUuid) {
        queue(now_ms + kAnswerDelayMs,
              ReadByTypeResponseEvent(kNotifyValueHandle - 1, kNotifyValueHandle, 0x10, uuid));
    } else if (uuid == link::kCommandCharacteristicUuid) {
        queue(now_ms + kAnswerDelayMs,
              ReadByTypeResponseEvent(kCommandValueHandle - 1, kCommandValueHandle, 0x0C, uuid));
    }
    queue(now_ms + kAnswerDelayMs + 10, ProcedureCompleteEvent(link::kReadByTypeResponseEvent));
}

void SimulatedDongle::handleWrite(std::span<const std::uint8_t> parameters, std::int64_t now_ms) {
    if (!meter_.connected() || parameters.size() < 4) {
        queue(now_ms + kStatusDelayMs,
              CommandStatusEvent(kStatusNotConnected, link::kWriteCharacteristicOpcode));
        return;
    }
    queue(now_ms + kStatusDelayMs,
          CommandStatusEvent(kStatusSuccess, link::kWriteCharacteristicOpcode));
    const std::uint16_t handle = Le16(parameters, 2);
    const auto value = parameters.subspan(4);
    if (handle == kNotifyCccdHandle && value.size() == 2) {
        queue(now_ms + kAnswerDelayMs, WriteResponseEvent(kStatusSuccess));
        meter_.setNotifying((value[0] & 0x01) != 0, now_ms);
    } else if (handle == kCommandValueHandle && value.size() == 4) {
        queue(now_ms + kAnswerDelayMs, WriteResponseEvent(kStatusSuccess));
        meter_.write(protocol::MeterCommand{value[0], value[1], value[2], value[3]}, now_ms);
    } else {
        queue(now_ms + kAnswerDelayMs, WriteResponseEvent(kStatusInvalidParameter));
    }
}

void SimulatedDongle::advertise(std::int64_t now_ms) {
    while (discovering_ && next_advertisement_ms_ <= now_ms) {
        if (next_advertisement_ms_ >= discovery_end_ms_) {
            discovering_ = false;
            const link::BleAddress found[] = {meter_address_, other_address_};
            queue(discovery_end_ms_, DiscoveryDoneEvent(found));
            break;
        }
        const auto rssi = static_cast<std::int8_t>(values_.between(-72, -52));
        const Bytes data = AdvertisingData(options_.name);
        queue(next_advertisement_ms_,
              DeviceInformationEvent(kAdvertisementConnectable, meter_address_, rssi, data));
        const Bytes tx_power{0x02, 0x0A, 0x00};
        queue(next_advertisement_ms_ + 1,
              DeviceInformationEvent(kScanResponse, meter_address_, rssi, tx_power));
        if (advertisements_++ % 3 == 0) {
            const Bytes beacon{0x02, 0x01, 0x04, 0x03, 0xFF, 0x4C, 0x00};
            queue(next_advertisement_ms_ + 2,
                  DeviceInformationEvent(kAdvertisementNonConnectable, other_address_,
                                         static_cast<std::int8_t>(values_.between(-95, -80)),
                                         beacon));
        }
        next_advertisement_ms_ += kAdvertisingIntervalMs;
    }
}

void SimulatedDongle::notify(std::int64_t now_ms, Bytes& out) {
    for (const Bytes& value : meter_.takeNotifications(now_ms)) {
        const Bytes event = NotificationEvent(kNotifyValueHandle, value);
        out.insert(out.end(), event.begin(), event.end());
    }
}

void SimulatedDongle::applyFaults(Bytes& out) {
    if (options_.drop <= 0 && options_.corrupt <= 0) {
        return;
    }
    Bytes kept;
    kept.reserve(out.size());
    for (std::uint8_t byte : out) {
        if (faults_.chance(options_.drop)) {
            continue;
        }
        if (faults_.chance(options_.corrupt)) {
            byte = static_cast<std::uint8_t>(byte ^ faults_.between(1, 255));
        }
        kept.push_back(byte);
    }
    out = std::move(kept);
}

Bytes SimulatedDongle::tick(std::int64_t now_ms) {
    advertise(now_ms);
    if (!meter_.run(now_ms)) {
        queue(now_ms, LinkTerminatedEvent(kReasonSupervisionTimeout));
    }
    Bytes out;
    while (!events_.empty() && events_.begin()->first <= now_ms) {
        const Bytes& event = events_.begin()->second;
        out.insert(out.end(), event.begin(), event.end());
        events_.erase(events_.begin());
    }
    notify(now_ms, out);
    applyFaults(out);
    return out;
}

}  // namespace md::sim
