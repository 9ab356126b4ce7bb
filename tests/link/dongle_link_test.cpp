// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/dongle_link.h"
#include "hex.h"

#include <gtest/gtest.h>

#include <vector>

namespace md::link {
namespace {

// Records everything the link hands out, in order.
struct RecordingSink : DongleLinkSink {
    std::vector<std::string> written;  // hex of each packet
    std::vector<DeviceRow> rows;
    std::vector<std::string> steps;
    std::vector<std::string> notifications;
    int link_up = 0;
    int connected = 0;

    void writeToDongle(std::span<const std::uint8_t> packet) override {
        written.push_back(Hex(packet));
    }
    void onDeviceRow(const DeviceRow& row) override { rows.push_back(row); }
    void onConnectStep(const std::string& step) override { steps.push_back(step); }
    void onLinkUp() override { ++link_up; }
    void onNotification(std::span<const std::uint8_t> value) override {
        notifications.push_back(Hex(value));
    }
    void onConnected() override { ++connected; }
};

constexpr const char* kCommandStatusOk = "04ff067f060009fe00";
constexpr const char* kScanResponse =
    "04ff170d0600"
    "04"
    "00"
    "105a2184bec4"
    "c4"
    "0a"
    "020106"
    "06094d45544552";
constexpr const char* kMac = "c4:be:84:21:5a:10";

class DongleLinkTest : public ::testing::Test {
  protected:
    void receive(std::string_view hex) { link.receive(base::HexToBytes(hex)); }

    // Start-up and discovery as the Scan button runs them, at t = 0.
    void startDiscovering() {
        link.startDongle();
        link.startDiscovery(0);
        link.tick(kDiscoveryDelayMs);
        sink.written.clear();
    }

    void connectAndComeUp() {
        ASSERT_TRUE(link.connect(kMac, 10000));
        receive(kCommandStatusOk);
        ASSERT_EQ(link.state(), LinkState::Connected);
    }

    RecordingSink sink;
    DongleLink link{sink};
};

TEST_F(DongleLinkTest, StartUpWritesInitAndTerminateAndIdles) {
    receive("0102030405060708");  // bytes before start-up are thrown away
    link.startDongle();
    ASSERT_EQ(sink.written.size(), 2u);
    EXPECT_EQ(sink.written[0], Hex(DeviceInitCommand()));
    EXPECT_EQ(sink.written[1], Hex(TerminateLinkCommand()));
    EXPECT_EQ(link.state(), LinkState::Idle);
    EXPECT_TRUE(link.received().empty());
}

TEST_F(DongleLinkTest, IdleParsesNothingAndTheBytesGrowUntilDiscoveryDropsThem) {
    link.startDongle();
    receive(kAdvertisement);
    receive(kAdvertisement);
    EXPECT_TRUE(sink.rows.empty());
    EXPECT_EQ(link.received(),
              base::HexToBytes(std::string(kAdvertisement) + std::string(kAdvertisement)));

    link.startDiscovery(1000);
    link.tick(1000 + kDiscoveryDelayMs - 1);
    EXPECT_EQ(link.state(), LinkState::Idle);
    link.tick(1000 + kDiscoveryDelayMs);
    EXPECT_EQ(link.state(), LinkState::Discovering);
    EXPECT_TRUE(link.received().empty());
    EXPECT_EQ(sink.written.back(), Hex(StartDiscoveryCommand()));
}

TEST_F(DongleLinkTest, AdvertisementsAddNumberedRowsAndScanResponsesNone) {
    startDiscovering();
    for (int i = 0; i < 5; ++i) {
        receive(kAdvertisement);
        receive(kScanResponse);
    }
    receive("04ff0301060000");  // discovery done: lets the last event through
    ASSERT_EQ(sink.rows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sink.rows[i].id, i);
        EXPECT_EQ(sink.rows[i].name, "METER");
        EXPECT_EQ(sink.rows[i].mac, kMac);
        EXPECT_EQ(sink.rows[i].rssi, -60);
    }
}

TEST_F(DongleLinkTest, DiscoveryTakesAnEventOnlyOnceThreeMoreBytesFollow) {
    startDiscovering();
    receive(kAdvertisement);
    EXPECT_TRUE(sink.rows.empty());
    receive("04ff");
    EXPECT_TRUE(sink.rows.empty());
    receive("03");
    EXPECT_EQ(sink.rows.size(), 1u);
}

TEST_F(DongleLinkTest, EventsSplitAcrossReadsAndJunkBetweenThemAreHandled) {
    startDiscovering();
    const std::string stream = std::string("ff00") + kAdvertisement + "1234567804" +
                               kAdvertisement + "0a" + kAdvertisement + "04ff030106";
    for (std::size_t at = 0; at < stream.size(); at += 6) {
        receive(stream.substr(at, 6));
    }
    EXPECT_EQ(sink.rows.size(), 3u);
}

TEST_F(DongleLinkTest, ConnectSequenceRunsOnItsScheduleWithTheFoundHandles) {
    startDiscovering();
    ASSERT_TRUE(link.connect(kMac, 10000));
    EXPECT_EQ(sink.written, (std::vector<std::string>{Hex(CancelDiscoveryCommand()),
                                                      "0109fe09000000105a2184bec4"}));
    EXPECT_EQ(link.state(), LinkState::Connecting);

    // Stray byte, then the command status: Connected, frame text restarted.
    receive(std::string("7f") + kCommandStatusOk);
    EXPECT_EQ(link.state(), LinkState::Connected);
    EXPECT_EQ(sink.link_up, 1);

    link.tick(10799);
    EXPECT_EQ(sink.written.size(), 2u);
    link.tick(10800);
    EXPECT_EQ(sink.written.back(), Hex(FindCharacteristicCommand(kNotifyCharacteristicUuid)));
    receive(
        "04ff0e09050000000807"
        "2400"
        "10"
        "2500"
        "f2ff");
    receive("04ff0609051a000000");

    link.tick(12800);
    EXPECT_EQ(sink.written.back(), Hex(FindCharacteristicCommand(kCommandCharacteristicUuid)));
    receive(
        "04ff0e09050000000807"
        "2700"
        "08"
        "2800"
        "f1ff");

    EXPECT_EQ(sink.connected, 0);
    link.tick(14800);
    EXPECT_EQ(sink.written.back(), "0192fd06000026000100");
    EXPECT_EQ(sink.connected, 1);
    EXPECT_FALSE(link.nextStepDue().has_value());
    EXPECT_EQ(sink.steps.size(), 5u);

    link.sendMeterCommand({0xb0, 0x95, 0x00, 0xb1});
    EXPECT_EQ(sink.written.back(), "0192fd0800002800b09500b1");
}

TEST_F(DongleLinkTest, FailedCommandStatusLeavesTheLinkConnecting) {
    startDiscovering();
    ASSERT_TRUE(link.connect(kMac, 0));
    receive("04ff067f061109fe00");
    EXPECT_EQ(link.state(), LinkState::Connecting);
    EXPECT_EQ(sink.link_up, 0);
}

TEST_F(DongleLinkTest, InvalidAddressWritesNothing) {
    startDiscovering();
    EXPECT_FALSE(link.connect("not a mac", 0));
    EXPECT_TRUE(sink.written.empty());
    EXPECT_EQ(link.state(), LinkState::Discovering);
}

TEST_F(DongleLinkTest, NotificationsWhileConnectedDeliverTheirValues) {
    startDiscovering();
    connectAndComeUp();
    const std::string first =
        "04ff0f1b05000000"
        "09"
        "2500"
        "a08002010203a1";
    receive(first.substr(0, 10));
    EXPECT_TRUE(sink.notifications.empty());
    receive(first.substr(10) + "04ff06130500000000" +
            "04ff0a1b05000000"
            "04"
            "2500"
            "a1a2");
    EXPECT_EQ(sink.notifications, (std::vector<std::string>{"a08002010203a1", "a1a2"}));
}

TEST_F(DongleLinkTest, NotificationsOutsideTheConnectedStateAreNotMeterData) {
    startDiscovering();
    receive(std::string("04ff0a1b05000000"
                        "04"
                        "2500"
                        "a1a2") +
            kAdvertisement + "000000");
    EXPECT_TRUE(sink.notifications.empty());
    EXPECT_EQ(sink.rows.size(), 1u);
}

TEST_F(DongleLinkTest, CancelledDiscoveryFallsBackToInit) {
    startDiscovering();
    link.setState(LinkState::CancellingDiscovery);
    receive(kCommandStatusOk);
    EXPECT_EQ(link.state(), LinkState::Init);
    // Init discards the next batch, then discovery continues.
    receive(kAdvertisement);
    EXPECT_EQ(link.state(), LinkState::Discovering);
    EXPECT_TRUE(link.received().empty());
}

TEST_F(DongleLinkTest, NewStartUpCancelsAPendingConnectSequence) {
    startDiscovering();
    ASSERT_TRUE(link.connect(kMac, 0));
    link.startDongle();
    sink.written.clear();
    link.tick(60000);
    EXPECT_TRUE(sink.written.empty());
}

}  // namespace
}  // namespace md::link
