// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_dongle.h"
#include "core/link/dongle_link.h"
#include "engine_probe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace md::sim {
namespace {

// The real link state machine and engine against the simulated dongle, in
// virtual time: every 5 ms the dongle's output is read and both are ticked.
class Harness : public link::DongleLinkSink {
  public:
    explicit Harness(SimulatorOptions options) : dongle(std::move(options)) {}

    void writeToDongle(std::span<const std::uint8_t> packet) override {
        dongle.receive(packet, now);
    }
    void onDeviceRow(const link::DeviceRow& row) override { rows.push_back(row); }
    void onConnectStep(const std::string&) override {}
    void onLinkUp() override { probe.engine.frameText().clear(); }
    void onNotification(std::span<const std::uint8_t> value) override {
        probe.engine.appendNotification(value.data(), value.size());
    }
    void onConnected() override { ++connected; }

    void runUntil(std::int64_t until_ms) {
        for (; now <= until_ms; now += 5) {
            link.receive(dongle.tick(now));
            link.tick(now);
        }
    }

    // Scan for a second, then connect and let the sequence finish.
    void scanAndConnect() {
        link.startDongle();
        link.startDiscovery(now);
        runUntil(now + 1000);
        ASSERT_TRUE(link.connect(dongle.options().mac, now));
        runUntil(now + 5000);
    }

    SimulatedDongle dongle;
    link::DongleLink link{*this};
    EngineProbe probe;
    std::vector<link::DeviceRow> rows;
    int connected = 0;
    std::int64_t now = 0;
};

SimulatorOptions Options() {
    SimulatorOptions options;
    options.seed = 11;
    options.rate_hz = 4;
    return options;
}

TEST(SimulatedDongle, DiscoveryListsTheMeterOncePerAdvertisement) {
    Harness harness(Options());
    harness.link.startDongle();
    harness.link.startDiscovery(0);
    harness.runUntil(3000);
    const auto named = std::count_if(harness.rows.begin(), harness.rows.end(),
                                     [](const link::DeviceRow& row) { return !row.name.empty(); });
    // One advertisement every 150 ms from 520 ms on; scan responses add none.
    EXPECT_GE(named, 14);
    EXPECT_LE(named, 17);
    for (std::size_t i = 0; i < harness.rows.size(); ++i) {
        EXPECT_EQ(harness.rows[i].id, static_cast<int>(i));
        if (!harness.rows[i].name.empty()) {
            EXPECT_EQ(harness.rows[i].name, "MeterSim");
            EXPECT_EQ(harness.rows[i].mac, "c4:be:84:21:5a:10");
            EXPECT_GE(harness.rows[i].rssi, -72);
            EXPECT_LE(harness.rows[i].rssi, -52);
        }
    }
    EXPECT_GT(harness.rows.size(), static_cast<std::size_t>(named));  // the unnamed beacon
}

TEST(SimulatedDongle, ConnectFindsBothCharacteristicsAndStreamsReadings) {
    Harness harness(Options());
    harness.scanAndConnect();
    EXPECT_EQ(harness.connected, 1);
    EXPECT_EQ(harness.link.state(), link::LinkState::Connected);
    EXPECT_EQ(harness.link.link().notify_cccd_handle, kNotifyCccdHandle);
    EXPECT_EQ(harness.link.link().command_handle, kCommandValueHandle);
    EXPECT_TRUE(harness.dongle.notifying());

    harness.runUntil(harness.now + 5000);
    // 4 frames a second; the meter's tour starts on VDC in the Basic mode.
    EXPECT_GE(harness.probe.readings.size(), 18u);
    for (const protocol::ReadingEvent& event : harness.probe.readings) {
        EXPECT_EQ(event.mode, protocol::DisplayMode::Basic);
        EXPECT_EQ(event.reading.function, "VDC");
        EXPECT_TRUE(event.live);
    }
}

std::vector<float> ValuesOfARun(std::uint64_t seed) {
    SimulatorOptions options = Options();
    options.seed = seed;
    options.mode = protocol::DisplayMode::Basic;
    Harness harness(options);
    harness.scanAndConnect();
    harness.runUntil(harness.now + 3000);
    std::vector<float> values;
    for (const protocol::ReadingEvent& event : harness.probe.readings) {
        values.push_back(event.reading.value);
    }
    return values;
}

TEST(SimulatedDongle, SameSeedSameValues) {
    const std::vector<float> first = ValuesOfARun(5);
    EXPECT_GE(first.size(), 10u);
    EXPECT_EQ(first, ValuesOfARun(5));
    EXPECT_NE(first, ValuesOfARun(6));
}

TEST(SimulatedDongle, SavedScenarioSendsTheMarkerThenSavedFramesThenLive) {
    SimulatorOptions options = Options();
    options.scenario = "saved";
    Harness harness(options);
    harness.scanAndConnect();
    harness.runUntil(harness.now + 5000);
    const auto saved =
        std::count_if(harness.probe.readings.begin(), harness.probe.readings.end(),
                      [](const protocol::ReadingEvent& event) { return !event.live; });
    EXPECT_EQ(saved, 21);
    for (std::size_t i = 0; i < static_cast<std::size_t>(saved); ++i) {
        EXPECT_FALSE(harness.probe.readings[i].live);
        EXPECT_EQ(static_cast<int>(harness.probe.readings[i].mode), static_cast<int>(i / 3));
    }
    EXPECT_TRUE(harness.probe.readings.back().live);
}

TEST(SimulatedDongle, RefusedConnectBringsNoData) {
    SimulatorOptions options = Options();
    options.fail_connect = true;
    Harness harness(options);
    harness.scanAndConnect();
    harness.runUntil(harness.now + 3000);
    EXPECT_FALSE(harness.dongle.connected());
    EXPECT_TRUE(harness.probe.readings.empty());
}

TEST(SimulatedDongle, DisconnectAndStallSilenceTheMeter) {
    SimulatorOptions options = Options();
    options.disconnect_after_s = 6;
    Harness harness(options);
    harness.scanAndConnect();  // connected about 5 s ago
    harness.runUntil(harness.now + 1500);
    EXPECT_FALSE(harness.dongle.connected());
    const std::size_t before = harness.probe.readings.size();
    harness.runUntil(harness.now + 3000);
    EXPECT_EQ(harness.probe.readings.size(), before);

    options = Options();
    options.stall_after_s = 6;
    options.stall_for_s = 2;
    Harness stalling(options);
    stalling.scanAndConnect();
    stalling.runUntil(stalling.now + 1200);
    const std::size_t at_stall = stalling.probe.readings.size();
    stalling.runUntil(stalling.now + 1500);
    EXPECT_EQ(stalling.probe.readings.size(), at_stall);
    stalling.runUntil(stalling.now + 2000);
    EXPECT_GT(stalling.probe.readings.size(), at_stall);
}

TEST(SimulatedDongle, CorruptedAndDroppedBytesLoseFramesButNotTheLink) {
    SimulatorOptions options = Options();
    options.mode = protocol::DisplayMode::Basic;
    options.rate_hz = 10;
    Harness clean(options);
    clean.scanAndConnect();
    clean.runUntil(clean.now + 20000);

    options.corrupt = 0.002;
    options.drop = 0.002;
    Harness noisy(options);
    noisy.scanAndConnect();
    noisy.runUntil(noisy.now + 20000);
    EXPECT_EQ(noisy.link.state(), link::LinkState::Connected);
    EXPECT_LT(noisy.probe.readings.size(), clean.probe.readings.size());
    EXPECT_GT(noisy.probe.readings.size(), clean.probe.readings.size() / 2);
}

TEST(SimulatedDongle, RejectsAnUnknownScenarioOrAddress) {
    SimulatorOptions options = Options();
    options.scenario = "nonesuch";
    EXPECT_THROW(SimulatedDongle{options}, std::invalid_argument);
    options = Options();
    options.mac = "c4:be:84";
    EXPECT_THROW(SimulatedDongle{options}, std::invalid_argument);
}

}  // namespace
}  // namespace md::sim
