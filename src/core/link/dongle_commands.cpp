// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/dongle_commands.h"

#include "core/base/hex_text.h"

#include <cstdio>

namespace md::link {
namespace {

Packet CommandHeader(std::uint16_t opcode, std::uint8_t parameter_length) {
    return {0x01, static_cast<std::uint8_t>(opcode & 0xff), static_cast<std::uint8_t>(opcode >> 8),
            parameter_length};
}

void AppendLe16(Packet& packet, std::uint16_t value) {
    packet.push_back(static_cast<std::uint8_t>(value & 0xff));
    packet.push_back(static_cast<std::uint8_t>(value >> 8));
}

constexpr std::uint16_t kConnectionHandle = 0x0000;

}  // namespace

Packet DeviceInitCommand() {
    Packet packet = CommandHeader(kDeviceInitOpcode, 0x26);
    packet.push_back(0x08);                                 // profile role: central
    packet.push_back(0x05);                                 // maximum scan responses
    packet.insert(packet.end(), 32, 0x00);                  // IRK and CSRK
    packet.insert(packet.end(), {0x01, 0x00, 0x00, 0x00});  // sign counter
    return packet;
}

Packet TerminateLinkCommand() {
    Packet packet = CommandHeader(kTerminateLinkOpcode, 0x03);
    AppendLe16(packet, kConnectionHandle);
    packet.push_back(0x13);  // remote user terminated the connection
    return packet;
}

Packet StartDiscoveryCommand() {
    Packet packet = CommandHeader(kStartDiscoveryOpcode, 0x03);
    packet.insert(packet.end(), {0x03, 0x01, 0x00});  // all devices, active scan, no white list
    return packet;
}

Packet CancelDiscoveryCommand() {
    return CommandHeader(kCancelDiscoveryOpcode, 0x00);
}

Packet ConnectCommand(const BleAddress& address) {
    Packet packet = CommandHeader(kConnectOpcode, 0x09);
    packet.insert(packet.end(), {0x00, 0x00, 0x00});  // low duty cycle, no white list, public
    packet.insert(packet.end(), address.begin(), address.end());
    return packet;
}

Packet FindCharacteristicCommand(std::uint16_t uuid) {
    Packet packet = CommandHeader(kFindCharacteristicOpcode, 0x08);
    AppendLe16(packet, kConnectionHandle);
    AppendLe16(packet, 0x0001);
    AppendLe16(packet, 0xFFFF);
    AppendLe16(packet, uuid);
    return packet;
}

Packet EnableNotificationsCommand(std::uint16_t cccd_handle) {
    Packet packet = CommandHeader(kWriteCharacteristicOpcode, 0x06);
    AppendLe16(packet, kConnectionHandle);
    AppendLe16(packet, cccd_handle);
    packet.insert(packet.end(), {0x01, 0x00});
    return packet;
}

Packet MeterCommandPacket(std::uint16_t command_handle, const std::array<std::uint8_t, 4>& bytes) {
    Packet packet = CommandHeader(kWriteCharacteristicOpcode, 0x08);
    AppendLe16(packet, kConnectionHandle);
    AppendLe16(packet, command_handle);
    packet.insert(packet.end(), bytes.begin(), bytes.end());
    return packet;
}

std::optional<BleAddress> ParseMacText(std::string_view text) {
    if (text.size() != 17) {
        return std::nullopt;
    }
    BleAddress address{};
    for (std::size_t pair = 0; pair < 6; ++pair) {
        const std::size_t at = pair * 3;
        if (pair < 5 && text[at + 2] != ':') {
            return std::nullopt;
        }
        const int high = base::HexDigitValue(text[at]);
        const int low = base::HexDigitValue(text[at + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The text shows the most significant byte first; the air order is reversed.
        address[5 - pair] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return address;
}

std::string FormatMacText(const BleAddress& address) {
    char text[18];
    std::snprintf(text, sizeof text, "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x", address[5], address[4],
                  address[3], address[2], address[1], address[0]);
    return text;
}

}  // namespace md::link
