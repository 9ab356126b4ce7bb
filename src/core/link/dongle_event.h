// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Events of the TI BLE network processor as the link reads them:
// 04 FF L, event opcode (least significant byte first), status, parameters.

#include "core/link/dongle_commands.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace md::link {

inline constexpr std::uint16_t kCommandStatusEvent = 0x067F;
inline constexpr std::uint16_t kDeviceInitDoneEvent = 0x0600;
inline constexpr std::uint16_t kDiscoveryDoneEvent = 0x0601;
inline constexpr std::uint16_t kLinkEstablishedEvent = 0x0605;
inline constexpr std::uint16_t kLinkTerminatedEvent = 0x0606;
inline constexpr std::uint16_t kLinkParameterUpdateEvent = 0x0607;
inline constexpr std::uint16_t kDeviceInformationEvent = 0x060D;
inline constexpr std::uint16_t kReadByTypeResponseEvent = 0x0509;
inline constexpr std::uint16_t kWriteResponseEvent = 0x0513;
inline constexpr std::uint16_t kNotificationEvent = 0x051B;

// Results of ParseDongleEvent.
inline constexpr int kResultPassed = 0;         // read-by-type response, notification
inline constexpr int kResultCommandStatus = 1;  // command accepted (or a failed write)
inline constexpr int kResultInitDone = 2;
inline constexpr int kResultDeviceFound = 3;  // an advertisement: one device row
inline constexpr int kResultWriteDone = 4;
inline constexpr int kResultParameterUpdate = 5;
inline constexpr int kResultLinkEstablished = 6;
inline constexpr int kResultLinkTerminated = 7;
inline constexpr int kResultScanResponse = 8;  // adds no row
inline constexpr int kResultFailed = 17;       // non-zero status
inline constexpr int kResultUnknown = 255;

// Bytes 6 and on of a device information event, kept for the device row.
inline constexpr int kDeviceInfoEventType = 6;
inline constexpr int kDeviceInfoAddress = 8;
inline constexpr int kDeviceInfoRssi = 14;
inline constexpr int kDeviceInfoDataLength = 15;
inline constexpr int kDeviceInfoData = 16;
inline constexpr int kScanResponseEventType = 4;
inline constexpr int kAdTypeCompleteLocalName = 0x09;

enum class LinkState : std::uint8_t {
    Start = 0,
    Init = 1,
    Discovering = 2,
    Connecting = 3,
    Connected = 4,
    CancellingDiscovery = 6,
    Idle = 7,
};

// The link record: handles of the meter's two characteristics, 0 until found.
struct BleLink {
    std::uint16_t notify_cccd_handle = 0;
    std::uint16_t command_handle = 0;
    LinkState link_state = LinkState::Start;
};

// What a device information event leaves behind.
struct DeviceRecord {
    std::array<std::uint8_t, 25> event{};  // the event's first 25 bytes (zero filled)
    std::string name;                      // UTF-8; empty unless a connectable advertisement
    BleAddress address{};                  // over-the-air order
    int rssi = 0;
};

// Parses one complete event (L + 3 bytes). A device information event fills
// `device`; a read-by-type response with exactly one characteristic sets a
// handle of `link`; a notification replaces `notification` with its value.
// Every field is read only when the event holds it.
int ParseDongleEvent(std::span<const std::uint8_t> event, BleLink& link, DeviceRecord& device,
                     std::vector<std::uint8_t>& notification);

// The complete local name from the advertising data of a device information
// event (one character per byte, up to a zero byte), or empty.
std::string DeviceName(std::span<const std::uint8_t> event);

}  // namespace md::link
