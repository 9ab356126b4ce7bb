// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/dongle_event.h"
#include "hex.h"

#include <gtest/gtest.h>

namespace md::link {
namespace {

struct Parsed {
    int result;
    BleLink link;
    DeviceRecord device;
    std::vector<std::uint8_t> notification;
};

Parsed Parse(std::string_view hex, BleLink link = {}) {
    Parsed parsed{0, link, {}, {}};
    parsed.result =
        ParseDongleEvent(base::HexToBytes(hex), parsed.link, parsed.device, parsed.notification);
    return parsed;
}

struct ResultCase {
    const char* hex;
    int result;
};

class EventResultTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(EventResultTest, GivesTheResultCode) {
    EXPECT_EQ(Parse(GetParam().hex).result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(StatusRules, EventResultTest,
                         ::testing::Values(ResultCase{"04ff067f06000dfe00", kResultCommandStatus},
                                           ResultCase{"04ff067f06110dfe00", kResultFailed},
                                           ResultCase{"04ff03000600", kResultInitDone},
                                           ResultCase{"04ff03000601", kResultFailed},
                                           ResultCase{"04ff03050600", kResultLinkEstablished},
                                           ResultCase{"04ff03050612", kResultFailed},
                                           ResultCase{"04ff0406060000", kResultLinkTerminated},
                                           ResultCase{"04ff03070600", kResultParameterUpdate},
                                           ResultCase{"04ff06130500000000", kResultWriteDone},
                                           ResultCase{"04ff06130503000000", kResultCommandStatus},
                                           ResultCase{"04ff03010600", kResultUnknown},
                                           // Too short to hold opcode and status.
                                           ResultCase{"04ff027f06", kResultUnknown}));

TEST(DeviceInformation, ConnectableAdvertisementGivesNameAddressAndRssi) {
    const Parsed parsed = Parse(kAdvertisement);
    EXPECT_EQ(parsed.result, kResultDeviceFound);
    EXPECT_EQ(parsed.device.name, "METER");
    EXPECT_EQ(FormatMacText(parsed.device.address), "c4:be:84:21:5a:10");
    EXPECT_EQ(parsed.device.rssi, -60);
    EXPECT_EQ(parsed.device.event[0], 0x04);
    EXPECT_EQ(parsed.device.event[24], 0x45);  // the first 25 bytes are kept
}

TEST(DeviceInformation, ScanResponseAndOtherTypesCarryNoName) {
    std::string scan_response = kAdvertisement;
    scan_response.replace(12, 2, "04");
    EXPECT_EQ(Parse(scan_response).result, kResultScanResponse);

    std::string non_connectable = kAdvertisement;
    non_connectable.replace(12, 2, "02");
    const Parsed parsed = Parse(non_connectable);
    EXPECT_EQ(parsed.result, kResultDeviceFound);
    EXPECT_EQ(parsed.device.name, "");
}

// A device information event of type 0 around the given advertising data.
std::string DeviceInfo(std::string_view data_hex, int declared_length = -1) {
    const std::size_t data_size = data_hex.size() / 2;
    const int length = declared_length >= 0 ? declared_length : static_cast<int>(data_size);
    std::string hex = "04ff" +
                      Hex(std::vector<std::uint8_t>{static_cast<std::uint8_t>(13 + data_size)}) +
                      "0d0600"
                      "00"
                      "00"
                      "000000000000"
                      "c4" +
                      Hex(std::vector<std::uint8_t>{static_cast<std::uint8_t>(length)});
    return hex + std::string(data_hex);
}

TEST(DeviceInformation, NameWalkStaysInsideTheAdvertisingData) {
    // A name structure claiming 16 bytes where only 3 follow.
    EXPECT_EQ(Parse(DeviceInfo("10094142")).device.name, "AB");
    // A zero-length structure ends the walk.
    EXPECT_EQ(Parse(DeviceInfo("00"
                               "03094142"))
                  .device.name,
              "");
    // A name byte above 0x7f arrives as valid UTF-8; a zero byte ends the name.
    EXPECT_EQ(Parse(DeviceInfo("0409e94d00")).device.name, "\xc3\xa9M");
    // Advertising data length larger than the event itself.
    EXPECT_EQ(Parse(DeviceInfo("030941", 0xff)).device.name, "A");
    // A structure walk that skips flags and lands on the name.
    EXPECT_EQ(Parse(DeviceInfo("020106"
                               "03ff0102"
                               "03094d45"))
                  .device.name,
              "ME");
}

TEST(ReadByTypeResponse, OneCharacteristicSetsTheMatchingHandle) {
    const Parsed notify = Parse(
        "04ff0e09050000000807"
        "2400"
        "10"
        "2500"
        "f2ff");
    EXPECT_EQ(notify.result, kResultPassed);
    EXPECT_EQ(notify.link.notify_cccd_handle, 0x0026);
    EXPECT_EQ(notify.link.command_handle, 0);

    const Parsed command = Parse(
        "04ff0e09050000000807"
        "2700"
        "08"
        "2800"
        "f1ff");
    EXPECT_EQ(command.link.command_handle, 0x0028);
    EXPECT_EQ(command.link.notify_cccd_handle, 0);
}

TEST(ReadByTypeResponse, ProcedureCompleteAndOtherLengthsLeaveHandlesAlone) {
    BleLink link;
    link.notify_cccd_handle = 0x26;
    EXPECT_EQ(Parse("04ff060905"
                    "1a"
                    "000000",
                    link)
                  .link.notify_cccd_handle,
              0x26);
    // Two characteristics in one response: not taken.
    EXPECT_EQ(Parse("04ff1509050000000f07"
                    "2400102500f2ff"
                    "2700082800f1ff")
                  .link.command_handle,
              0);
}

TEST(Notification, DeliversPduLengthMinusTwoBytes) {
    const Parsed parsed = Parse(
        "04ff0d1b05000000"
        "07"
        "2500"
        "a080010203");
    EXPECT_EQ(parsed.result, kResultPassed);
    EXPECT_EQ(Hex(parsed.notification), "a080010203");
}

TEST(Notification, NeverReadsPastTheEvent) {
    // Announces 20 value bytes, carries 2; announces fewer than the handle bytes.
    EXPECT_EQ(Hex(Parse("04ff0a1b05000000"
                        "16"
                        "2500"
                        "a080")
                      .notification),
              "a080");
    EXPECT_TRUE(Parse("04ff0a1b05000000"
                      "01"
                      "2500"
                      "a080")
                    .notification.empty());
}

}  // namespace
}  // namespace md::link
