// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/dongle_event.h"

#include "core/base/text_encoding.h"

#include <algorithm>

namespace md::link {
namespace {

constexpr std::size_t kHeaderSize = 6;  // 04 FF L opcode(2) status
constexpr std::size_t kOneCharacteristicResponseSize = 17;
constexpr std::size_t kNotificationPduLength = 8;
constexpr std::size_t kNotificationValue = 11;
constexpr std::size_t kNameBufferSize = 100;

int StatusResult(std::uint8_t status, int success) {
    return status == 0 ? success : kResultFailed;
}

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void ReadDeviceRecord(std::span<const std::uint8_t> event, DeviceRecord& device) {
    device = DeviceRecord{};
    std::copy_n(event.begin(), std::min(event.size(), device.event.size()), device.event.begin());
    if (event.size() > kDeviceInfoRssi) {
        std::copy_n(event.begin() + kDeviceInfoAddress, 6, device.address.begin());
        // The RSSI byte is a signed dBm value.
        // NOLINTNEXTLINE(bugprone-signed-char-misuse)
        device.rssi = static_cast<std::int8_t>(event[kDeviceInfoRssi]);
    }
    if (event[kDeviceInfoEventType] == 0) {
        device.name = DeviceName(event);
    }
}

void ReadCharacteristic(std::span<const std::uint8_t> event, BleLink& link) {
    if (event.size() != kOneCharacteristicResponseSize) {
        return;
    }
    const std::uint16_t value_handle = Le16(event, 13);
    switch (event[15]) {  // low byte of the UUID
        case kNotifyCharacteristicUuid & 0xff:
            link.notify_cccd_handle = static_cast<std::uint16_t>(value_handle + 1);
            break;
        case kCommandCharacteristicUuid & 0xff:
            link.command_handle = value_handle;
            break;
        default:
            break;
    }
}

void ReadNotification(std::span<const std::uint8_t> event, std::vector<std::uint8_t>& value) {
    value.clear();
    if (event.size() <= kNotificationPduLength) {
        return;
    }
    // The pdu length counts the two handle bytes before the value.
    const int announced = static_cast<int>(event[kNotificationPduLength]) - 2;
    const int present = static_cast<int>(event.size()) - static_cast<int>(kNotificationValue);
    const int count = std::min(announced, present);
    if (count > 0) {
        value.assign(event.begin() + kNotificationValue,
                     event.begin() + kNotificationValue + count);
    }
}

}  // namespace

std::string DeviceName(std::span<const std::uint8_t> event) {
    std::string name;
    if (event.size() <= kDeviceInfoData) {
        return name;
    }
    const std::size_t end =
        std::min(event.size(), kDeviceInfoData + std::size_t{event[kDeviceInfoDataLength]});
    std::size_t at = kDeviceInfoData;
    while (at < end) {
        const std::size_t length = event[at];
        if (length == 0 || at + 1 >= end) {
            break;
        }
        if (event[at + 1] == kAdTypeCompleteLocalName) {
            const std::size_t data_end = std::min(end, at + 1 + length);
            for (std::size_t i = at + 2; i < data_end && name.size() < kNameBufferSize - 1; ++i) {
                if (event[i] == 0) {
                    break;
                }
                base::AppendLatin1(name, event[i]);
            }
            break;
        }
        at += 1 + length;
    }
    return name;
}

int ParseDongleEvent(std::span<const std::uint8_t> event, BleLink& link, DeviceRecord& device,
                     std::vector<std::uint8_t>& notification) {
    if (event.size() < kHeaderSize) {
        return kResultUnknown;
    }
    const std::uint8_t status = event[5];
    switch (Le16(event, 3)) {
        case kCommandStatusEvent:
            return StatusResult(status, kResultCommandStatus);
        case kDeviceInitDoneEvent:
            return StatusResult(status, kResultInitDone);
        case kDeviceInformationEvent:
            if (event.size() <= kDeviceInfoEventType) {
                return kResultUnknown;
            }
            ReadDeviceRecord(event, device);
            return event[kDeviceInfoEventType] == kScanResponseEventType ? kResultScanResponse
                                                                         : kResultDeviceFound;
        case kLinkEstablishedEvent:
            return StatusResult(status, kResultLinkEstablished);
        case kLinkTerminatedEvent:
            return StatusResult(status, kResultLinkTerminated);
        case kLinkParameterUpdateEvent:
            return kResultParameterUpdate;
        case kReadByTypeResponseEvent:
            ReadCharacteristic(event, link);
            return kResultPassed;
        case kWriteResponseEvent:
            return status == 0 ? kResultWriteDone : kResultCommandStatus;
        case kNotificationEvent:
            ReadNotification(event, notification);
            return kResultPassed;
        default:
            return kResultUnknown;
    }
}

}  // namespace md::link
