// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/hex_text.h"
#include "core/base/meter_clock.h"
#include "core/protocol/mode_decoders.h"
#include "frame_builder.h"

#include <gtest/gtest.h>

#include <optional>

namespace md {
namespace {

using test::FrameBuilder;

TEST(DecodeBasicFrame, DecodesTheWorkedExample) {
    const std::uint8_t bytes[] = {0xA0, 0x80, 0x02, 0x01, 0xB6, 0xF3, 0x9D, 0x3F, 0x00,
                                  0x00, 0xC0, 0x40, 0x56, 0x44, 0x43, 0x20, 0x02, 0x25,
                                  0x12, 0x31, 0x09, 0x05, 0x07, 0x03, 0x00, 0x00, 0xA1};
    protocol::Reading r;
    protocol::DecodeBasicFrame(base::ToHex(bytes, sizeof bytes), r);
    EXPECT_EQ(r.function, "VDC");
    EXPECT_TRUE(r.flag_a);
    EXPECT_TRUE(r.flag_b);
    EXPECT_FALSE(r.flag_c);
    EXPECT_FALSE(r.flag_d);
    EXPECT_EQ(r.value, 1.234f);
    EXPECT_EQ(r.ol_value, 6.0f);
    EXPECT_EQ(r.unit, "VDC");
    EXPECT_EQ(r.decimals, 3);
    EXPECT_EQ(r.year, 25);
    EXPECT_EQ(r.month, 12);
    EXPECT_EQ(r.day, 31);
    EXPECT_EQ(r.hour, 9);
    EXPECT_EQ(r.minute, 5);
    EXPECT_EQ(r.second, 7);
    EXPECT_TRUE(r.clock_24h);
    EXPECT_TRUE(r.date_order);
}

TEST(DecodeBasicFrame, FlagBitsAndFunctionBytePastTheTable) {
    protocol::Reading r;
    protocol::DecodeBasicFrame(
        FrameBuilder(protocol::DisplayMode::Basic, true).byte(2, 40).byte(3, 0xFE).hex(), r);
    EXPECT_EQ(r.function, "");
    EXPECT_FALSE(r.flag_a);
    EXPECT_FALSE(r.flag_b);
    EXPECT_TRUE(r.flag_c);
    EXPECT_TRUE(r.flag_d);
}

struct UnitCase {
    const char* sent;
    float value, ol_value;
    int decimals_byte;
    const char* unit;
    float expected_value, expected_ol;
    int expected_decimals;
};

class BasicUnit : public testing::TestWithParam<UnitCase> {};

TEST_P(BasicUnit, IsNormalised) {
    const UnitCase& c = GetParam();
    protocol::Reading r;
    protocol::DecodeBasicFrame(FrameBuilder(protocol::DisplayMode::Basic, true)
                                   .f32(4, c.value)
                                   .f32(8, c.ol_value)
                                   .unit(12, c.sent)
                                   .byte(16, static_cast<std::uint8_t>(c.decimals_byte))
                                   .hex(),
                               r);
    EXPECT_EQ(r.unit, c.unit);
    EXPECT_FLOAT_EQ(r.value, c.expected_value);
    EXPECT_FLOAT_EQ(r.ol_value, c.expected_ol);
    EXPECT_EQ(r.decimals, c.expected_decimals);
}

INSTANTIATE_TEST_SUITE_P(Table, BasicUnit,
                         testing::Values(UnitCase{"s", 21.5f, 1000, 1, "\u2103", 21.5f, 1000, 4},
                                         UnitCase{"h", 70, 1000, 1, "\u2109", 70, 1000, 4},
                                         UnitCase{"o", 12, 600, 1, "\u03a9", 12, 600, 4},
                                         UnitCase{"o@", 12, 600, 1, "\u03a9", 12, 600, 4},
                                         UnitCase{"ko", 12345, 60000, 2, "K\u03a9", 12.345f, 60, 3},
                                         UnitCase{"Mo", 2500000, 6000000, 2, "M\u03a9", 2.5f, 6, 3},
                                         UnitCase{"VE", 1, 6, 1, "V", 1, 6, 4},
                                         UnitCase{"uF", 4700, 10000, 2, "uF", 4.7f, 10, 2},
                                         UnitCase{"mF", 2000000, 10000000, 2, "mF", 2, 10, 2},
                                         UnitCase{"nF", 470, 1000, 2, "nF", 470, 1000, 2},
                                         UnitCase{" VAC", 230, 600, 1, "VAC", 230, 600, 4},
                                         UnitCase{"    ", 1, 6, 0, "", 1, 6, 5},
                                         UnitCase{"KO", 5, 6, 0, "KO", 5, 6, 5}));

FrameBuilder MaxMinAvgFrame(std::string_view unit, std::string_view sub_unit) {
    FrameBuilder f(protocol::DisplayMode::MaxMinAvg, true);
    f.byte(2, 4).f32(4, 1500).f32(8, 2000).f32(12, 1000).f32(16, 3000).f32(20, 6000);
    return f.byte(24, 0xE4).unit(25, unit).unit(29, sub_unit).unit(33, "  ").unit(37, "Mo");
}

TEST(DecodeMaxMinAvgFrame, ReadsEveryField) {
    protocol::Reading r;
    protocol::DecodeMaxMinAvgFrame(
        MaxMinAvgFrame("V", "V")
            .byte(3, 0x09)
            .bytes(41, {0x12, 0x34, 0x56, 0x23, 0x59, 0x0A, 0x01, 0x02, 0x03})
            .bytes(50, {0x25, 0x12, 0x31, 0x23, 0x59, 0x50})
            .hex(),
        r);
    EXPECT_EQ(r.function, "RES");
    EXPECT_TRUE(r.flag_a);
    EXPECT_TRUE(r.flag_d);
    EXPECT_EQ(r.value, 1500);
    EXPECT_EQ(r.sub1_value, 2000);
    EXPECT_EQ(r.sub2_value, 1000);
    EXPECT_EQ(r.sub3_value, 3000 / 1e6f);  // its unit "Mo" is a resistance unit
    EXPECT_EQ(r.ol_value, 6000);
    EXPECT_EQ(r.decimals, 5);
    EXPECT_EQ(r.sub1_decimals, 4);
    EXPECT_EQ(r.sub2_decimals, 3);
    EXPECT_EQ(r.sub3_decimals, 2);
    EXPECT_EQ(r.unit, "V");
    EXPECT_EQ(r.sub2_unit, "");
    EXPECT_EQ(r.sub3_unit, "M\u03a9");
    EXPECT_EQ(r.sub1_time, "12:34:56");
    EXPECT_EQ(r.sub2_time, "23:59:0a");
    EXPECT_EQ(r.sub3_time, "01:02:03");
    EXPECT_EQ(r.sub3_hour, 1);
    EXPECT_EQ(r.sub3_minute, 2);
    EXPECT_EQ(r.sub3_second, 3);
    EXPECT_EQ(r.year, 25);
    EXPECT_EQ(r.hour, 23);
    EXPECT_EQ(r.second, 50);
}

TEST(DecodeMaxMinAvgFrame, TemperatureUnitAppliesToAllFourReadings) {
    protocol::Reading r;
    protocol::DecodeMaxMinAvgFrame(MaxMinAvgFrame("s", "ko").hex(), r);
    EXPECT_EQ(r.unit, "\u2103");
    EXPECT_EQ(r.sub1_unit, "\u2103");
    EXPECT_EQ(r.sub2_unit, "\u2103");
    EXPECT_EQ(r.sub3_unit, "\u2103");
    EXPECT_EQ(r.sub1_value, 2000);  // no longer a resistance unit: not divided
}

TEST(DecodeMaxMinAvgFrame, ResistanceUnitsScaleEachReadingByItsOwnUnit) {
    protocol::Reading r;
    protocol::DecodeMaxMinAvgFrame(MaxMinAvgFrame("ko", "o").hex(), r);
    EXPECT_EQ(r.unit, "K\u03a9");
    EXPECT_FLOAT_EQ(r.value, 1.5f);
    EXPECT_FLOAT_EQ(r.ol_value, 6);
    EXPECT_EQ(r.sub1_unit, "\u03a9");
    EXPECT_FLOAT_EQ(r.sub1_value, 2000);
    EXPECT_FLOAT_EQ(r.sub3_value, 0.003f);
}

TEST(DecodeMaxMinAvgFrame, FrequencyUnitsScaleAndSetTheFunction) {
    protocol::Reading r;
    protocol::DecodeMaxMinAvgFrame(MaxMinAvgFrame("kHZ", "kHZ").hex(), r);
    EXPECT_EQ(r.unit, "kHZ");
    EXPECT_EQ(r.function, "HZ");
    EXPECT_FLOAT_EQ(r.value, 1.5f);
    EXPECT_FLOAT_EQ(r.ol_value, 6);
    EXPECT_FLOAT_EQ(r.sub1_value, 2);
    EXPECT_FLOAT_EQ(r.sub2_value, 1000);  // empty unit: unchanged

    protocol::DecodeMaxMinAvgFrame(MaxMinAvgFrame("HZ", "MHZ").hex(), r);
    EXPECT_EQ(r.function, "HZ");
    EXPECT_FLOAT_EQ(r.value, 1500);
    EXPECT_FLOAT_EQ(r.sub1_value, 0.002f);
}

TEST(DecodeMaxMinAvgFrame, KeepsTheClockFormatOfTheLastOtherFrame) {
    protocol::Reading r;
    r.clock_24h = true;
    r.date_order = true;
    protocol::DecodeMaxMinAvgFrame(MaxMinAvgFrame("V", "V").hex(), r);
    EXPECT_TRUE(r.clock_24h);
    EXPECT_TRUE(r.date_order);
}

TEST(DecodePeakFrame, ReadsEveryFieldAndCopiesTheUnit) {
    protocol::Reading r;
    protocol::DecodePeakFrame(FrameBuilder(protocol::DisplayMode::Peak, true)
                                  .byte(2, 1)
                                  .byte(3, 0x04)
                                  .f32(4, 325)
                                  .f32(8, 330)
                                  .f32(12, -329)
                                  .f32(16, 1)
                                  .f32(20, 600)
                                  .unit(24, " ko ")
                                  .byte(28, 0x1B)
                                  .bytes(29, {0x09, 0x10, 0x11, 0x12, 0x13, 0x14, 0x00, 0x01, 0x30})
                                  .bytes(38, {0x25, 0x01, 0x02, 0x03, 0x04, 0x05})
                                  .hex(),
                              r);
    EXPECT_EQ(r.function, "VAC");
    EXPECT_TRUE(r.flag_c);
    EXPECT_EQ(r.value, 325);
    EXPECT_EQ(r.sub2_value, -329);
    EXPECT_EQ(r.ol_value, 600);
    EXPECT_EQ(r.unit, "ko");  // no unit normalisation in Peak frames
    EXPECT_EQ(r.sub1_unit, "ko");
    EXPECT_EQ(r.sub3_unit, "ko");
    EXPECT_EQ(r.decimals, 2);  // 0x1B = 00 01 10 11
    EXPECT_EQ(r.sub1_decimals, 3);
    EXPECT_EQ(r.sub2_decimals, 4);
    EXPECT_EQ(r.sub3_decimals, 5);
    EXPECT_EQ(r.sub1_time, "09:10:11");
    EXPECT_EQ(r.sub3_time, "00:01:30");
    EXPECT_EQ(r.sub3_minute, 1);
    EXPECT_EQ(r.sub3_second, 30);
    EXPECT_EQ(r.month, 1);
    EXPECT_EQ(r.day, 2);
}

struct PeakHourCase {
    std::uint8_t hour;
    const char* text;
};

class PeakDateText : public testing::TestWithParam<PeakHourCase> {};

TEST_P(PeakDateText, UsesTwelveHourForm) {
    protocol::Reading r;
    protocol::DecodePeakFrame(FrameBuilder(protocol::DisplayMode::Peak, true)
                                  .bytes(38, {0x25, 0x12, 0x31, GetParam().hour, 0x05, 0x07})
                                  .hex(),
                              r);
    EXPECT_EQ(r.peak_date_text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Hours, PeakDateText,
                         testing::Values(PeakHourCase{0x00, "31/12/25 00:05:07 am"},
                                         PeakHourCase{0x09, "31/12/25 09:05:07 am"},
                                         PeakHourCase{0x12, "31/12/25 12:05:07 am"},
                                         PeakHourCase{0x13, "31/12/25 01:05:07 pm"},
                                         PeakHourCase{0x21, "31/12/25 09:05:07 pm"},
                                         PeakHourCase{0x23, "31/12/25 11:05:07 pm"}));

struct PeakDateCase {
    std::uint8_t hour, minute;
    std::optional<base::MeterClock> date;
};

class PeakDate : public testing::TestWithParam<PeakDateCase> {};

TEST_P(PeakDate, HoldsTheNumbersTheTextShows) {
    protocol::Reading r;
    protocol::DecodePeakFrame(
        FrameBuilder(protocol::DisplayMode::Peak, true)
            .bytes(38, {0x25, 0x12, 0x31, GetParam().hour, GetParam().minute, 0x07})
            .hex(),
        r);
    EXPECT_EQ(r.peak_date, GetParam().date) << r.peak_date_text;
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, PeakDate,
    testing::Values(PeakDateCase{0x09, 0x05, base::MeterClock{2025, 12, 31, 9, 5, 7}},
                    PeakDateCase{0x12, 0x05, base::MeterClock{2025, 12, 31, 12, 5, 7}},
                    PeakDateCase{0x23, 0x05, base::MeterClock{2025, 12, 31, 11, 5, 7}},
                    // a part with a hex letter is no number
                    PeakDateCase{0x09, 0x5A, std::nullopt}, PeakDateCase{0x0A, 0x05, std::nullopt},
                    PeakDateCase{0x2A, 0x05, std::nullopt}));

TEST(DecodeMaxMinAvgFrame, LeavesThePeakDateOfTheLastPeakFrame) {
    protocol::Reading r;
    protocol::DecodePeakFrame(
        FrameBuilder(protocol::DisplayMode::Peak, true).bytes(38, {0x25, 0x12, 0x31}).hex(), r);
    protocol::DecodeMaxMinAvgFrame(MaxMinAvgFrame("V", "V").hex(), r);
    EXPECT_EQ(r.peak_date, (base::MeterClock{2025, 12, 31, 0, 0, 0}));
}

FrameBuilder RelativeFrame(std::string_view unit) {
    return FrameBuilder(protocol::DisplayMode::Relative, true)
        .byte(2, 16)
        .f32(4, 2500)
        .f32(8, 1000)
        .f32(12, 1500)
        .f32(16, 60000)
        .unit(20, unit)
        .byte(24, 2)
        .bytes(25, {0x25, 0x12, 0x31, 0x09, 0x05, 0x07})
        .byte(31, 0x02);
}

TEST(DecodeRelativeFrame, ReadsEveryField) {
    protocol::Reading r;
    protocol::DecodeRelativeFrame(RelativeFrame("V").byte(3, 0x04).hex(), r);
    EXPECT_EQ(r.function, "HZ");
    EXPECT_TRUE(r.flag_c);
    EXPECT_EQ(r.value, 2500);
    EXPECT_EQ(r.rel_reference, 1000);
    EXPECT_EQ(r.rel_value, 1500);
    EXPECT_EQ(r.ol_value, 60000);
    EXPECT_EQ(r.unit, "V");
    EXPECT_EQ(r.decimals, 3);
    EXPECT_EQ(r.day, 31);
    EXPECT_FALSE(r.clock_24h);
    EXPECT_TRUE(r.date_order);
}

struct RelativeCase {
    const char* sent;
    const char* unit;
    const char* function;
    float divisor;
};

class RelativeUnit : public testing::TestWithParam<RelativeCase> {};

TEST_P(RelativeUnit, IsNormalisedWithAllFourValues) {
    const RelativeCase& c = GetParam();
    protocol::Reading r;
    protocol::DecodeRelativeFrame(RelativeFrame(c.sent).byte(2, 2).hex(), r);
    EXPECT_EQ(r.unit, c.unit);
    EXPECT_EQ(r.function, c.function);
    EXPECT_FLOAT_EQ(r.value, 2500 / c.divisor);
    EXPECT_FLOAT_EQ(r.rel_reference, 1000 / c.divisor);
    EXPECT_FLOAT_EQ(r.rel_value, 1500 / c.divisor);
    EXPECT_FLOAT_EQ(r.ol_value, 60000 / c.divisor);
    EXPECT_EQ(r.decimals, 3);  // never changed, unlike Basic's capacitance units
}

INSTANTIATE_TEST_SUITE_P(
    Table, RelativeUnit,
    testing::Values(RelativeCase{"o", "\u03a9", "VDC", 1},
                    RelativeCase{"ko", "K\u03a9", "VDC", 1e3f},
                    RelativeCase{"Mo", "M\u03a9", "VDC", 1e6f},
                    RelativeCase{"s", "\u2103", "VDC", 1}, RelativeCase{"h", "\u2109", "VDC", 1},
                    RelativeCase{"HZ", "HZ", "HZ", 1}, RelativeCase{"kHZ", "KHZ", "HZ", 1e3f},
                    RelativeCase{"MHZ", "MHZ", "HZ", 1e6f}, RelativeCase{"uF", "uF", "VDC", 1e3f},
                    RelativeCase{"mF", "mF", "VDC", 1e6f}, RelativeCase{"nF", "nF", "VDC", 1}));

FrameBuilder DcAcFrame(std::uint8_t kind) {
    return FrameBuilder(protocol::DisplayMode::DcAc, true)
        .byte(2, 21)
        .f32(4, 12)
        .f32(8, 0.5f)
        .f32(12, 12.01f)
        .unit(16, " V")
        .f32(20, 60)
        .byte(24, 2)
        .byte(25, kind)
        .bytes(26, {0x25, 0x12, 0x31, 0x09, 0x05, 0x07})
        .byte(32, 0x01);
}

TEST(DecodeDcAcFrame, SeparateKindNamesBothUnits) {
    protocol::Reading r;
    protocol::DecodeDcAcFrame(DcAcFrame(3).hex(), r);
    EXPECT_EQ(r.function, "DC+AC(V)");
    EXPECT_EQ(r.dcac_first, 12);
    EXPECT_EQ(r.dcac_second, 0.5f);
    EXPECT_EQ(r.value, 12.01f);
    EXPECT_EQ(r.ol_value, 60);
    EXPECT_EQ(r.dcac_kind, 3);
    EXPECT_EQ(r.unit, "VDC");
    EXPECT_EQ(r.dcac_second_unit, "VAC");
    EXPECT_EQ(r.dcac_first_unit, "");
    EXPECT_EQ(r.decimals, 3);
    EXPECT_TRUE(r.clock_24h);
    EXPECT_EQ(r.second, 7);
}

TEST(DecodeDcAcFrame, CombinedKindLosesOneDecimal) {
    protocol::Reading r;
    r.dcac_second_unit = "previous";
    protocol::DecodeDcAcFrame(DcAcFrame(2).hex(), r);
    EXPECT_EQ(r.unit, "Vdc+ac");
    EXPECT_EQ(r.decimals, 2);
    EXPECT_EQ(r.dcac_second_unit, "previous");
}

TEST(DecodeAcDualFrame, ReadsEveryFieldWithTheSecondUnitAsSent) {
    protocol::Reading r;
    protocol::DecodeAcDualFrame(FrameBuilder(protocol::DisplayMode::AcDual, true)
                                    .byte(2, 0x03)
                                    .f32(3, 230.2f)
                                    .unit(7, " VAC")
                                    .byte(11, 4)
                                    .f32(12, 600)
                                    .f32(16, 50.01f)
                                    .unit(20, " Hz ")
                                    .bytes(24, {0x25, 0x12, 0x31, 0x09, 0x05, 0x07})
                                    .byte(30, 0x02)
                                    .hex(),
                                r);
    EXPECT_EQ(r.function, "VAC");
    EXPECT_TRUE(r.flag_a);
    EXPECT_FALSE(r.flag_b);
    EXPECT_EQ(r.value, 230.2f);
    EXPECT_EQ(r.unit, "VAC");
    EXPECT_EQ(r.decimals, 1);
    EXPECT_EQ(r.ol_value, 600);
    EXPECT_EQ(r.second_value, 50.01f);
    EXPECT_EQ(r.second_unit, " Hz ");
    EXPECT_TRUE(r.date_order);
    EXPECT_FALSE(r.clock_24h);
}

struct FrequencyCase {
    float hertz;
    const char* unit;
    float value;
};

class FrequencyScaling : public testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyScaling, PicksTheUnitByMagnitude) {
    protocol::Reading r;
    protocol::DecodeFrequencyFrame(
        FrameBuilder(protocol::DisplayMode::Frequency, true).f32(3, GetParam().hertz).hex(), r);
    EXPECT_EQ(r.unit, GetParam().unit);
    EXPECT_FLOAT_EQ(r.value, GetParam().value);
    EXPECT_EQ(r.function, "HZ");
}

INSTANTIATE_TEST_SUITE_P(Table, FrequencyScaling,
                         testing::Values(FrequencyCase{500, "HZ", 500},
                                         FrequencyCase{501, "KHZ", 0.501f},
                                         FrequencyCase{500000, "KHZ", 500},
                                         FrequencyCase{1200000, "MHZ", 1.2f},
                                         FrequencyCase{0, "HZ", 0}));

TEST(DecodeFrequencyFrame, DutyFlagsAndClockAndKeepsWhatItDoesNotCarry) {
    protocol::Reading r;
    protocol::DecodeBasicFrame(
        FrameBuilder(protocol::DisplayMode::Basic, true).f32(8, 6).byte(16, 2).hex(), r);
    protocol::DecodeFrequencyFrame(FrameBuilder(protocol::DisplayMode::Frequency, true)
                                       .byte(2, 0x10)
                                       .f32(3, 50)
                                       .f32(7, 0.25f)
                                       .bytes(11, {0x26, 0x01, 0x02, 0x03, 0x04, 0x05})
                                       .byte(17, 0x01)
                                       .hex(),
                                   r);
    EXPECT_FLOAT_EQ(r.duty, 25);
    EXPECT_TRUE(r.flag_e);
    EXPECT_FALSE(r.flag_c);
    EXPECT_EQ(r.year, 26);
    EXPECT_TRUE(r.clock_24h);
    EXPECT_EQ(r.ol_value, 6);
    EXPECT_EQ(r.decimals, 3);
}

TEST(Decoders, ShortTextReadsAsZeroBytes) {
    protocol::Reading r;
    protocol::DecodeMaxMinAvgFrame("a081", r);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.unit, "");
    EXPECT_EQ(r.sub3_time, "00:00:00");
}

}  // namespace
}  // namespace md
