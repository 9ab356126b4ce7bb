// SPDX-License-Identifier: GPL-3.0-or-later
// The recorded stream tests/fixtures/protocol_mixed.hex through the engine in
// 20-byte notifications, as the link delivers it.
#include "core/base/hex_text.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace md {
namespace {

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(std::string(MD_SHARED_FIXTURES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return base::ParseHexDump(text.str());
}

TEST(MixedStream, YieldsEveryEventInOrder) {
    setenv("TZ", "UTC0", 1);
    tzset();
    test::RecordingObserver events;
    protocol::MeterEngine engine(events);
    const std::vector<std::uint8_t> stream = ReadFixture("protocol_mixed.hex");
    ASSERT_FALSE(stream.empty());
    test::FeedNotifications(engine, stream, 20);

    EXPECT_EQ(events.order, (std::vector<std::string>{"reading", "reading", "reading", "reading",
                                                      "reading", "reading", "reading", "message",
                                                      "reading", "reading", "reading", "reading",
                                                      "reading", "scope", "waveform", "reading"}));

    struct Expected {
        protocol::DisplayMode mode;
        bool live;
        std::optional<int> saved_kind;
        const char* unit;
        const char* time_text;
    };
    const Expected expected[] = {
        {protocol::DisplayMode::Basic, true, std::nullopt, "VDC", "12/31/25 9:5:7"},
        {protocol::DisplayMode::MaxMinAvg, true, std::nullopt, "VAC", "12/31/2025 9:6:22"},
        {protocol::DisplayMode::Relative, true, std::nullopt, "K\u03a9", "12/31/25 9:5:7"},
        {protocol::DisplayMode::Peak, true, std::nullopt, "VAC", "12/31/2025 9:5:37"},
        {protocol::DisplayMode::DcAc, true, std::nullopt, "VDC", "12/31/25 9:5:7"},
        {protocol::DisplayMode::AcDual, true, std::nullopt, "VAC", "12/31/25 9:5:7"},
        {protocol::DisplayMode::Frequency, true, std::nullopt, "KHZ", "12/31/25 9:5:7"},
        {protocol::DisplayMode::MaxMinAvg, true, std::nullopt, "VAC", "1/1/2025 10:21:45"},
        {protocol::DisplayMode::Basic, false, 1, "VDC", "11/2/25 14:30:0"},
        {protocol::DisplayMode::Peak, false, 5, "VAC", "12/31/2025 9:5:37"},
        {protocol::DisplayMode::DcAc, false, 7, "Vdc+ac", "12/31/25 9:5:7"},
        {protocol::DisplayMode::Basic, true, std::nullopt, "mVDC", "12/31/25 9:5:7"},
        {protocol::DisplayMode::Basic, true, std::nullopt, "K\u03a9", "12/31/25 9:5:7"},
    };
    ASSERT_EQ(events.readings.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        const protocol::ReadingEvent& e = events.readings[k];
        EXPECT_EQ(e.mode, expected[k].mode);
        EXPECT_EQ(e.live, expected[k].live);
        EXPECT_EQ(e.saved_kind, expected[k].saved_kind);
        EXPECT_EQ(e.reading.unit, expected[k].unit);
        EXPECT_EQ(e.time_text, expected[k].time_text);
    }
    EXPECT_FLOAT_EQ(events.readings[12].reading.value, 12.345f);

    ASSERT_EQ(events.waveforms.size(), 1u);
    EXPECT_EQ(events.waveforms[0].size(), 1028u);
    EXPECT_EQ(events.waveforms[0].substr(0, 8), "e0e00006");
    EXPECT_EQ(events.scope[0].dial_position, 11);
    EXPECT_EQ(engine.dialPosition(), 8);
    EXPECT_EQ(engine.displayMode(), 1);
    EXPECT_FALSE(engine.transferMode());
}

}  // namespace
}  // namespace md
