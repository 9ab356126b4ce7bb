// SPDX-License-Identifier: GPL-3.0-or-later
// The meter session: the same engine, logger and watchdog behind either kind
// of link, and the deadlines its host sleeps until.
#include "core/session/meter_session.h"
#include "core/logger/logger_frames.h"
#include "frame_builder.h"
#include "sim/hci_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace md::session {
namespace {

// Everything the session hands out, in order.
struct Collected final : SessionSink {
    std::vector<std::vector<std::uint8_t>> written;
    std::vector<events::EngineEvent> engine;
    std::vector<events::LinkEvent> link;

    void writeToLink(std::span<const std::uint8_t> bytes) override {
        written.emplace_back(bytes.begin(), bytes.end());
    }
    void onEngineEvent(events::EngineEvent event) override { engine.push_back(std::move(event)); }
    void onLinkEvent(events::LinkEvent event) override { link.push_back(std::move(event)); }

    std::vector<protocol::ReadingEvent> readings() const {
        std::vector<protocol::ReadingEvent> out;
        for (const events::EngineEvent& event : engine)
            if (const auto* reading = std::get_if<protocol::ReadingEvent>(&event))
                out.push_back(*reading);
        return out;
    }
    template <class Event>
    int linkEvents() const {
        return static_cast<int>(std::count_if(link.begin(), link.end(), [](const auto& event) {
            return std::holds_alternative<Event>(event);
        }));
    }
};

// One frame of each display mode, as the meter sends them.
std::vector<std::uint8_t> LiveStream() {
    std::vector<std::uint8_t> stream;
    for (int mode = 0; mode < 7; ++mode) {
        const auto frame = test::SampleFrame(static_cast<protocol::DisplayMode>(mode), true);
        stream.insert(stream.end(), frame.data().begin(), frame.data().end());
    }
    return stream;
}

TEST(MeterSession, BothKindsOfLinkDecodeTheSameStreamAlike) {
    const std::vector<std::uint8_t> stream = LiveStream();

    Collected gatt_out;
    MeterSession gatt(gatt_out, LinkKind::Gatt);
    gatt.linkConnected(0);
    Collected dongle_out;
    MeterSession dongle(dongle_out, LinkKind::Dongle);
    dongle.replayCapture();
    std::vector<std::uint8_t> serial;
    for (std::size_t at = 0; at < stream.size(); at += 20) {
        const auto value =
            std::span(stream).subspan(at, std::min<std::size_t>(20, stream.size() - at));
        gatt.receive(value, 10);
        const sim::Bytes event = sim::NotificationEvent(0x0025, value);
        serial.insert(serial.end(), event.begin(), event.end());
    }
    for (std::size_t at = 0; at < serial.size(); at += 100) {  // serial reads of 100 bytes
        dongle.receive(
            std::span(serial).subspan(at, std::min<std::size_t>(100, serial.size() - at)), 10);
    }

    const std::vector<protocol::ReadingEvent> readings = gatt_out.readings();
    ASSERT_EQ(readings.size(), 7u);
    ASSERT_EQ(dongle_out.readings().size(), 7u);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        EXPECT_EQ(readings[i].mode, dongle_out.readings()[i].mode);
        EXPECT_EQ(readings[i].time_text, dongle_out.readings()[i].time_text);
        EXPECT_EQ(readings[i].reading.value, dongle_out.readings()[i].reading.value);
    }
    EXPECT_TRUE(gatt.receiving());
    EXPECT_EQ(gatt_out.linkEvents<events::ConnectedEvent>(), 1);
}

TEST(MeterSession, OverGattAMeterCommandIsWrittenAsItsFourBytes) {
    Collected out;
    MeterSession session(out, LinkKind::Gatt);
    session.linkConnected(0);
    session.receive(test::SampleFrame(protocol::DisplayMode::Basic, true).data(), 100);
    ASSERT_TRUE(session.downloadLogger());
    ASSERT_EQ(out.written.size(), 1u);
    EXPECT_EQ(out.written[0], std::vector<std::uint8_t>(logger::kDirectoryRequest.begin(),
                                                        logger::kDirectoryRequest.end()));
}

TEST(MeterSession, TheHostSleepsUntilTheNextConnectStepOrWatchdogCheck) {
    Collected out;
    MeterSession session(out, LinkKind::Dongle);
    session.startDongle();
    EXPECT_EQ(session.nextDeadline(), std::nullopt) << "nothing waits for time";

    ASSERT_TRUE(session.connect("c4:be:84:21:5a:10", 1000));
    std::vector<std::int64_t> deadlines;
    while (out.linkEvents<events::ConnectedEvent>() == 0) {
        const std::optional<std::int64_t> due = session.nextDeadline();
        ASSERT_TRUE(due.has_value());
        deadlines.push_back(*due);
        session.tick(*due);
    }
    EXPECT_EQ(deadlines, (std::vector<std::int64_t>{1800, 3800, 5800}));
    EXPECT_EQ(session.nextDeadline(), 6800) << "the watchdog checks once a second";

    // Data, then silence: the check after three silent seconds finds the link lost.
    const std::vector<std::uint8_t> value(20, 0x55);
    session.receive(sim::NotificationEvent(0x0025, value), 6000);
    for (std::int64_t due = *session.nextDeadline(); due <= 10000; due = *session.nextDeadline()) {
        session.tick(due);
    }
    EXPECT_EQ(out.linkEvents<events::LinkLostEvent>(), 1);
    EXPECT_EQ(out.linkEvents<events::FirstNoSignalEvent>(), 1);
    EXPECT_FALSE(session.receiving());
}

}  // namespace
}  // namespace md::session
