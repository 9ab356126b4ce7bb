// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Events a TI BLE network processor sends to its host, built byte for byte:
// 04 FF L, event opcode (least significant byte first), status, parameters.

#include "core/link/dongle_commands.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace md::sim {

using Bytes = std::vector<std::uint8_t>;

// Status codes of the BLE stack used by the simulated dongle.
inline constexpr std::uint8_t kStatusSuccess = 0x00;
inline constexpr std::uint8_t kStatusInvalidParameter = 0x02;
inline constexpr std::uint8_t kStatusNotReady = 0x10;
inline constexpr std::uint8_t kStatusIncorrectMode = 0x12;
inline constexpr std::uint8_t kStatusNotConnected = 0x14;
inline constexpr std::uint8_t kStatusProcedureComplete = 0x1A;

inline constexpr std::uint8_t kAdvertisementConnectable = 0x00;
inline constexpr std::uint8_t kAdvertisementNonConnectable = 0x03;
inline constexpr std::uint8_t kScanResponse = 0x04;

Bytes CommandStatusEvent(std::uint8_t status, std::uint16_t command_opcode);
Bytes DeviceInitDoneEvent(const link::BleAddress& own_address);
// Advertising data of an advertisement: flags, then the complete local name.
Bytes AdvertisingData(const std::string& name);
Bytes DeviceInformationEvent(std::uint8_t event_type, const link::BleAddress& address,
                             std::int8_t rssi, std::span<const std::uint8_t> data);
Bytes DiscoveryDoneEvent(std::span<const link::BleAddress> devices);
Bytes LinkEstablishedEvent(std::uint8_t status, const link::BleAddress& address);
Bytes LinkTerminatedEvent(std::uint8_t reason);
// One characteristic declaration of a 16-bit UUID.
Bytes ReadByTypeResponseEvent(std::uint16_t declaration_handle, std::uint16_t value_handle,
                              std::uint8_t properties, std::uint16_t uuid);
Bytes ProcedureCompleteEvent(std::uint16_t event_opcode);
Bytes WriteResponseEvent(std::uint8_t status);
// At most 20 value bytes, as one ATT notification carries.
Bytes NotificationEvent(std::uint16_t value_handle, std::span<const std::uint8_t> value);

}  // namespace md::sim
