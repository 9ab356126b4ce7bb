// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/frame_encoders.h"
#include "engine_probe.h"
#include "sim/meter_model.h"

#include <gtest/gtest.h>

namespace md::sim {
namespace {

FrameContent Sample() {
    FrameContent c;
    c.function = 2;
    c.flags = 0x01;  // hold, automatic range
    c.value = 1.234f;
    c.ol_value = 6.0f;
    c.unit = "VDC";
    c.decimals_byte = 2;
    c.clock = {25, 12, 31, {9, 5, 7}};
    c.clock_format = 0x03;
    return c;
}

protocol::Reading DecodeOne(protocol::DisplayMode mode, const FrameContent& content,
                            bool saved = false) {
    EngineProbe probe;
    probe.feed(EncodeFrame(mode, content, saved));
    EXPECT_EQ(probe.readings.size(), 1u) << protocol::DisplayModeName(mode);
    if (probe.readings.empty()) {
        return {};
    }
    EXPECT_EQ(probe.readings[0].mode, mode);
    EXPECT_EQ(probe.readings[0].live, !saved);
    return probe.readings[0].reading;
}

TEST(FrameEncoders, BasicFrameMatchesThePublishedExampleByteForByte) {
    const std::vector<std::uint8_t> expected{0xA0, 0x80, 0x02, 0x01, 0xB6, 0xF3, 0x9D, 0x3F, 0x00,
                                             0x00, 0xC0, 0x40, 0x56, 0x44, 0x43, 0x20, 0x02, 0x25,
                                             0x12, 0x31, 0x09, 0x05, 0x07, 0x03, 0x00, 0x00, 0xA1};
    EXPECT_EQ(EncodeBasicFrame(Sample(), false), expected);
}

TEST(FrameEncoders, EveryModeHasItsLengthHeaderAndTrailer) {
    for (int n = 0; n < 7; ++n) {
        const auto mode = static_cast<protocol::DisplayMode>(n);
        const auto live = EncodeFrame(mode, Sample(), false);
        const auto saved = EncodeFrame(mode, Sample(), true);
        ASSERT_EQ(live.size(), FrameSize(mode));
        EXPECT_EQ(live[0], 0xA0);
        EXPECT_EQ(live[1], 0x80 + n);
        EXPECT_EQ(saved[1], 0x90 + n);
        EXPECT_EQ(live.back(), 0xA1);
    }
}

TEST(FrameEncoders, MaxMinAvgAndPeakCarryTheirSubReadings) {
    FrameContent c = Sample();
    c.subs[0] = {1.5f, "VDC", 1, {10, 11, 12}};
    c.subs[1] = {0.5f, "VDC", 2, {13, 14, 15}};
    c.subs[2] = {1.0f, "VDC", 3, {0, 0, 15}};

    const protocol::Reading mma = DecodeOne(protocol::DisplayMode::MaxMinAvg, c);
    EXPECT_FLOAT_EQ(mma.value, 1.234f);
    EXPECT_FLOAT_EQ(mma.sub1_value, 1.5f);
    EXPECT_FLOAT_EQ(mma.sub2_value, 0.5f);
    EXPECT_FLOAT_EQ(mma.sub3_value, 1.0f);
    EXPECT_FLOAT_EQ(mma.ol_value, 6.0f);
    EXPECT_EQ(mma.decimals, 3);
    EXPECT_EQ(mma.sub1_decimals, 4);
    EXPECT_EQ(mma.sub3_decimals, 2);
    EXPECT_EQ(mma.sub2_unit, "VDC");
    EXPECT_EQ(mma.sub1_time, "10:11:12");
    EXPECT_EQ(mma.sub3_second, 15);
    EXPECT_EQ(mma.day, 31);

    const protocol::Reading peak = DecodeOne(protocol::DisplayMode::Peak, c);
    EXPECT_FLOAT_EQ(peak.sub2_value, 0.5f);
    EXPECT_EQ(peak.sub2_time, "13:14:15");
    EXPECT_EQ(peak.sub3_unit, "VDC");
    EXPECT_EQ(peak.hour, 9);
}

TEST(FrameEncoders, RelativeDcAcAcDualAndFrequencyFieldsRoundTrip) {
    FrameContent c = Sample();
    c.rel_reference = 1.0f;
    c.rel_value = 0.234f;
    const protocol::Reading relative = DecodeOne(protocol::DisplayMode::Relative, c);
    EXPECT_FLOAT_EQ(relative.rel_reference, 1.0f);
    EXPECT_FLOAT_EQ(relative.rel_value, 0.234f);
    EXPECT_EQ(relative.unit, "VDC");
    EXPECT_TRUE(relative.date_order);

    c.unit = "V";
    c.dcac_first = 5.0f;
    c.dcac_second = 0.25f;
    c.dcac_kind = 3;
    const protocol::Reading dcac = DecodeOne(protocol::DisplayMode::DcAc, c);
    EXPECT_FLOAT_EQ(dcac.dcac_first, 5.0f);
    EXPECT_FLOAT_EQ(dcac.dcac_second, 0.25f);
    EXPECT_EQ(dcac.unit, "VDC");
    EXPECT_EQ(dcac.dcac_second_unit, "VAC");
    EXPECT_EQ(dcac.dcac_kind, 3);

    c.unit = "VAC";
    c.second_value = 50.0f;
    c.second_unit = "HZ";
    const protocol::Reading dual = DecodeOne(protocol::DisplayMode::AcDual, c);
    EXPECT_EQ(dual.function, "VAC");
    EXPECT_FLOAT_EQ(dual.second_value, 50.0f);
    EXPECT_EQ(dual.second_unit, "HZ  ");
    EXPECT_TRUE(dual.flag_a);

    c.value = 1200.0f;
    c.duty_fraction = 0.25f;
    c.flags = 0x10;
    const protocol::Reading frequency =
        DecodeOne(protocol::DisplayMode::Frequency, c, /*saved=*/true);
    EXPECT_EQ(frequency.unit, "KHZ");
    EXPECT_FLOAT_EQ(frequency.value, 1.2f);
    EXPECT_FLOAT_EQ(frequency.duty, 25.0f);
    EXPECT_TRUE(frequency.flag_e);
}

TEST(MeterModel, ScreensOfEveryModeDecodeWithoutComplaint) {
    SimRandom random(3);
    MeterModel model(random);
    EngineProbe probe;
    for (int i = 0; i < 70; ++i) {
        const auto mode = static_cast<protocol::DisplayMode>(i % 7);
        probe.feed(EncodeFrame(mode, model.screen(mode, i * 500), false));
    }
    EXPECT_EQ(probe.readings.size(), 70u);
    EXPECT_TRUE(probe.messages.empty());  // the clock is always a valid date
    for (const protocol::ReadingEvent& event : probe.readings) {
        EXPECT_FALSE(event.reading.unit.empty()) << protocol::DisplayModeName(event.mode);
        EXPECT_GT(event.reading.value, 0.0f) << protocol::DisplayModeName(event.mode);
    }
}

TEST(MeterModel, ClockRunsFromItsStartAcrossMidnight) {
    const MeterClock start = MeterModel::clockAt(0);
    EXPECT_EQ(start.day, 1);
    EXPECT_EQ(start.time.hour, 10);
    const MeterClock later = MeterModel::clockAt((14 * 3600 + 61) * 1000LL);
    EXPECT_EQ(later.day, 2);
    EXPECT_EQ(later.time.hour, 0);
    EXPECT_EQ(later.time.minute, 1);
    EXPECT_EQ(later.time.second, 1);
}

}  // namespace
}  // namespace md::sim
