// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// HCI command packets for the TI BLE network processor in the USB dongle:
// 01, opcode (least significant byte first), parameter length, parameters.
// The connection handle is always 0000.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace md::link {

using Packet = std::vector<std::uint8_t>;
// A device address as it travels over the air: least significant byte first.
using BleAddress = std::array<std::uint8_t, 6>;

inline constexpr std::uint16_t kNotifyCharacteristicUuid = 0xFFF2;
inline constexpr std::uint16_t kCommandCharacteristicUuid = 0xFFF1;

// The dongle's command opcodes (vendor-specific HCI commands).
inline constexpr std::uint16_t kDeviceInitOpcode = 0xFE00;
inline constexpr std::uint16_t kStartDiscoveryOpcode = 0xFE04;
inline constexpr std::uint16_t kCancelDiscoveryOpcode = 0xFE05;
inline constexpr std::uint16_t kConnectOpcode = 0xFE09;
inline constexpr std::uint16_t kTerminateLinkOpcode = 0xFE0A;
inline constexpr std::uint16_t kFindCharacteristicOpcode = 0xFD88;
inline constexpr std::uint16_t kWriteCharacteristicOpcode = 0xFD92;

Packet DeviceInitCommand();                        // GAP_DeviceInit, central role, 42 bytes
Packet TerminateLinkCommand();                     // GAP_TerminateLinkRequest, reason 13
Packet StartDiscoveryCommand();                    // GAP_DeviceDiscoveryRequest, all, active scan
Packet CancelDiscoveryCommand();                   // GAP_DeviceDiscoveryCancel
Packet ConnectCommand(const BleAddress& address);  // GAP_EstablishLinkRequest
Packet FindCharacteristicCommand(std::uint16_t uuid);          // GATT_DiscCharsByUUID
Packet EnableNotificationsCommand(std::uint16_t cccd_handle);  // GATT_WriteCharValue 01 00
Packet MeterCommandPacket(std::uint16_t command_handle, const std::array<std::uint8_t, 4>& bytes);

// "aa:bb:cc:dd:ee:ff" (most significant byte first, as the device list shows
// it) to the over-the-air order. Empty when the text is not six hex pairs
// separated by colons.
std::optional<BleAddress> ParseMacText(std::string_view text);
// The device list form of an over-the-air address.
std::string FormatMacText(const BleAddress& address);

}  // namespace md::link
