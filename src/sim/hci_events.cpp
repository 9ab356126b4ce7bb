// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/hci_events.h"

#include "core/link/dongle_event.h"

#include <algorithm>
#include <stdexcept>

namespace md::sim {
namespace {

constexpr std::uint16_t kConnectionHandle = 0x0000;

// Header with the opcode and status; the parameter length is set by Finish().
Bytes Start(std::uint16_t opcode, std::uint8_t status) {
    return {0x04,
            0xFF,
            0x00,
            static_cast<std::uint8_t>(opcode & 0xff),
            static_cast<std::uint8_t>(opcode >> 8),
            status};
}

void Le16(Bytes& event, std::uint16_t value) {
    event.push_back(static_cast<std::uint8_t>(value & 0xff));
    event.push_back(static_cast<std::uint8_t>(value >> 8));
}

Bytes Finish(Bytes event) {
    if (event.size() - 3 > 0xFF) {
        throw std::length_error("HCI event longer than 255 parameter bytes");
    }
    event[2] = static_cast<std::uint8_t>(event.size() - 3);
    return event;
}

}  // namespace

Bytes CommandStatusEvent(std::uint8_t status, std::uint16_t command_opcode) {
    Bytes event = Start(link::kCommandStatusEvent, status);
    Le16(event, command_opcode);
    event.push_back(0x00);  // no returned data
    return Finish(std::move(event));
}

Bytes DeviceInitDoneEvent(const link::BleAddress& own_address) {
    Bytes event = Start(link::kDeviceInitDoneEvent, kStatusSuccess);
    event.insert(event.end(), own_address.begin(), own_address.end());
    Le16(event, 27);                      // data packet length
    event.push_back(4);                   // number of data packets
    event.insert(event.end(), 32, 0x00);  // IRK, CSRK
    return Finish(std::move(event));
}

Bytes AdvertisingData(const std::string& name) {
    Bytes data{0x02, 0x01, 0x06};  // LE general discoverable, BR/EDR not supported
    const std::size_t length = std::min<std::size_t>(name.size(), 26);
    data.push_back(static_cast<std::uint8_t>(length + 1));
    data.push_back(link::kAdTypeCompleteLocalName);
    data.insert(data.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
    return data;
}

Bytes DeviceInformationEvent(std::uint8_t event_type, const link::BleAddress& address,
                             std::int8_t rssi, std::span<const std::uint8_t> data) {
    Bytes event = Start(link::kDeviceInformationEvent, kStatusSuccess);
    event.push_back(event_type);
    event.push_back(0x00);  // public address
    event.insert(event.end(), address.begin(), address.end());
    event.push_back(static_cast<std::uint8_t>(rssi));
    event.push_back(static_cast<std::uint8_t>(data.size()));
    event.insert(event.end(), data.begin(), data.end());
    return Finish(std::move(event));
}

Bytes DiscoveryDoneEvent(std::span<const link::BleAddress> devices) {
    Bytes event = Start(link::kDiscoveryDoneEvent, kStatusSuccess);
    event.push_back(static_cast<std::uint8_t>(devices.size()));
    for (const link::BleAddress& address : devices) {
        event.push_back(kAdvertisementConnectable);
        event.push_back(0x00);
        event.insert(event.end(), address.begin(), address.end());
    }
    return Finish(std::move(event));
}

Bytes LinkEstablishedEvent(std::uint8_t status, const link::BleAddress& address) {
    Bytes event = Start(link::kLinkEstablishedEvent, status);
    event.push_back(0x00);  // public address
    event.insert(event.end(), address.begin(), address.end());
    Le16(event, kConnectionHandle);
    Le16(event, 0x0050);    // connection interval: 100 ms
    Le16(event, 0x0000);    // latency
    Le16(event, 0x07D0);    // supervision timeout: 20 s
    event.push_back(0x00);  // clock accuracy
    return Finish(std::move(event));
}

Bytes LinkTerminatedEvent(std::uint8_t reason) {
    Bytes event = Start(link::kLinkTerminatedEvent, kStatusSuccess);
    Le16(event, kConnectionHandle);
    event.push_back(reason);
    return Finish(std::move(event));
}

Bytes ReadByTypeResponseEvent(std::uint16_t declaration_handle, std::uint16_t value_handle,
                              std::uint8_t properties, std::uint16_t uuid) {
    Bytes event = Start(link::kReadByTypeResponseEvent, kStatusSuccess);
    Le16(event, kConnectionHandle);
    event.push_back(8);  // pdu length: the pair length byte and one pair
    event.push_back(7);  // pair length
    Le16(event, declaration_handle);
    event.push_back(properties);
    Le16(event, value_handle);
    Le16(event, uuid);
    return Finish(std::move(event));
}

Bytes ProcedureCompleteEvent(std::uint16_t event_opcode) {
    Bytes event = Start(event_opcode, kStatusProcedureComplete);
    Le16(event, kConnectionHandle);
    event.push_back(0x00);
    return Finish(std::move(event));
}

Bytes WriteResponseEvent(std::uint8_t status) {
    Bytes event = Start(link::kWriteResponseEvent, status);
    Le16(event, kConnectionHandle);
    event.push_back(0x00);
    return Finish(std::move(event));
}

Bytes NotificationEvent(std::uint16_t value_handle, std::span<const std::uint8_t> value) {
    if (value.size() > 20) {
        throw std::length_error("a notification carries at most 20 value bytes");
    }
    Bytes event = Start(link::kNotificationEvent, kStatusSuccess);
    Le16(event, kConnectionHandle);
    event.push_back(static_cast<std::uint8_t>(value.size() + 2));
    Le16(event, value_handle);
    event.insert(event.end(), value.begin(), value.end());
    return Finish(std::move(event));
}

}  // namespace md::sim
