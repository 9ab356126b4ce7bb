// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/dongle_commands.h"
#include "hex.h"

#include <gtest/gtest.h>

namespace md::link {
namespace {

struct PacketCase {
    const char* name;
    Packet packet;
    const char* hex;
};

class CommandPacketTest : public ::testing::TestWithParam<PacketCase> {};

TEST_P(CommandPacketTest, BytesMatchTheDongleFormat) {
    const PacketCase& c = GetParam();
    EXPECT_EQ(Hex(c.packet), c.hex);
    // Parameter length byte agrees with the packet size.
    EXPECT_EQ(c.packet.size(), c.packet[3] + 4u);
}

const BleAddress kAddress{0x10, 0x5a, 0x21, 0x84, 0xbe, 0xc4};

INSTANTIATE_TEST_SUITE_P(
    AllCommands, CommandPacketTest,
    ::testing::Values(
        PacketCase{"device_init", DeviceInitCommand(),
                   "0100fe260805"
                   "0000000000000000000000000000000000000000000000000000000000000000"
                   "01000000"},
        PacketCase{"terminate", TerminateLinkCommand(), "010afe03000013"},
        PacketCase{"start_discovery", StartDiscoveryCommand(), "0104fe03030100"},
        PacketCase{"cancel_discovery", CancelDiscoveryCommand(), "0105fe00"},
        PacketCase{"connect", ConnectCommand(kAddress), "0109fe09000000105a2184bec4"},
        PacketCase{"find_notify", FindCharacteristicCommand(kNotifyCharacteristicUuid),
                   "0188fd0800000100fffff2ff"},
        PacketCase{"find_command", FindCharacteristicCommand(kCommandCharacteristicUuid),
                   "0188fd0800000100fffff1ff"},
        PacketCase{"enable_notify", EnableNotificationsCommand(0x0026), "0192fd06000026000100"},
        PacketCase{"meter_command", MeterCommandPacket(0x0029, {0xb0, 0x95, 0x00, 0xb1}),
                   "0192fd0800002900b09500b1"}),
    [](const ::testing::TestParamInfo<PacketCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(MacText, ParsesMostSignificantFirstAndReversesForTheAir) {
    const auto address = ParseMacText("C4:be:84:21:5a:10");
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(*address, kAddress);
    EXPECT_EQ(FormatMacText(*address), "c4:be:84:21:5a:10");
}

TEST(MacText, RejectsTextThatIsNotSixPairs) {
    for (const char* text : {"", "c4:be:84:21:5a", "c4:be:84:21:5a:1", "c4-be-84-21-5a-10",
                             "c4:be:84:21:5a:1g", "c4:be:84:21:5a:10:"}) {
        EXPECT_FALSE(ParseMacText(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace md::link
