// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/waveform_decoder.h"

#include "waveform_frame_builder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

namespace md::scope {
namespace {

using testing::WaveformFrameBuilder;
using Status = WaveformDecodeResult::Status;

const WaveformRecord& Decode(WaveformStore& store, const WaveformFrameBuilder& frame) {
    const WaveformDecodeResult result = DecodeWaveformFrame(store, frame.text());
    EXPECT_EQ(result.status, Status::Decoded);
    return store[result.slot];
}

TEST(WaveformDecoder, LevelsOnAVoltRange) {
    WaveformStore store;
    WaveformFrameBuilder frame;
    frame.set(2, 7).set(7, 160).set(8, 110).set(36, 110).set(80, 185).set(81, 85);
    const WaveformRecord& r = Decode(store, frame);
    EXPECT_TRUE(r.has_data);
    EXPECT_EQ(r.info.volts_per_div_label, "1.00 V/div");
    EXPECT_DOUBLE_EQ(r.info.volts_per_div, 1.0);
    EXPECT_DOUBLE_EQ(r.info.maximum, 1.0);
    EXPECT_DOUBLE_EQ(r.info.minimum, -1.0);
    EXPECT_DOUBLE_EQ(r.info.vpp, 2.0);
    EXPECT_EQ(r.info.vpp_text, "2.00 V");
    EXPECT_EQ(r.info.unit, "V");
    EXPECT_EQ(r.info.trigger_level, -1000);
    EXPECT_FLOAT_EQ(r.samples[0], 2.0f);
    EXPECT_FLOAT_EQ(r.samples[1], -2.0f);
    EXPECT_FLOAT_EQ(r.samples[2], 0.0f);
}

TEST(WaveformDecoder, LevelsOnAMillivoltRange) {
    WaveformStore store;
    WaveformFrameBuilder frame;
    frame.set(2, 9).set(7, 160).set(8, 110).set(80, 136);
    const WaveformRecord& r = Decode(store, frame);
    EXPECT_DOUBLE_EQ(r.info.vpp, 400.0);
    EXPECT_EQ(r.info.vpp_text, "400 mV");
    EXPECT_EQ(r.info.unit, "mV");
    EXPECT_FLOAT_EQ(r.samples[0], 8.0f);  // one code is 8 mV
}

TEST(WaveformDecoder, CoarseVoltRangeUsesOneDecimal) {
    WaveformStore store;
    WaveformFrameBuilder frame;
    frame.set(2, 3).set(7, 147).set(8, 135);
    EXPECT_EQ(Decode(store, frame).info.vpp_text, "9.6 V");
}

// An FFT capture takes Vp-p from the meter's count and the range's resolution.
TEST(WaveformDecoder, FftCaptureTakesTheMetersVpp) {
    WaveformStore store;
    WaveformFrameBuilder frame;
    frame.set(0, 3).set(2, 5).Word(12, 1234).set(7, 160).set(8, 110).set(35, 1);
    const WaveformRecord& r = Decode(store, frame);
    EXPECT_NEAR(r.info.vpp, 12.34, 1e-9);
    EXPECT_EQ(r.info.vpp_text, "12.34 V");
}

struct PeriodCase {
    const char* name;
    int capture_type, time_base, start, end, range;
    int meter_frequency, meter_period;
    double frequency;
    const char* frequency_text;
    double period;
    const char* period_text;
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveformPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(WaveformPeriod, ValuesAndTexts) {
    const PeriodCase& c = GetParam();
    WaveformStore store;
    WaveformFrameBuilder frame;
    frame.set(0, c.capture_type).set(1, c.time_base).Word(30, c.start).Word(32, c.end);
    frame.set(35, c.range).Word(14, c.meter_frequency).Word(16, c.meter_period);
    const WaveformInfo& info = Decode(store, frame).info;
    if (std::isinf(c.frequency)) {
        EXPECT_TRUE(std::isinf(info.frequency));
    } else {
        EXPECT_NEAR(info.frequency, c.frequency, 1e-9);
    }
    EXPECT_EQ(info.frequency_text, c.frequency_text);
    EXPECT_DOUBLE_EQ(info.period, c.period);
    EXPECT_EQ(info.period_text, c.period_text);
    EXPECT_DOUBLE_EQ(info.period_start, c.start - 8);
    EXPECT_DOUBLE_EQ(info.period_end, c.end - 8);
}

std::string PeriodCaseName(const ::testing::TestParamInfo<PeriodCase>& param_info) {
    return param_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveformPeriod,
    ::testing::Values(
        PeriodCase{"Hold50msPerDiv", 1, 1, 100, 150, 0, 0, 0, 10.0, "10.00 Hz", 10000, "100.00 mS"},
        PeriodCase{"Hold5msPerDiv", 1, 4, 0, 50, 0, 0, 0, 100.0, "100.00 Hz", 10000, "10.000 mS"},
        PeriodCase{"Hold1usPerDiv", 1, 15, 0, 25, 0, 0, 0, 1.0, "1.0000 MHz", 10000, "1000.0 nS"},
        PeriodCase{"Hold10usPerDiv", 1, 12, 10, 35, 0, 0, 0, 100.0, "100.000 KHz", 10000,
                   "10.000 uS"},
        PeriodCase{"EqualCursorsGiveInfinity", 1, 1, 40, 40, 0, 0, 0, INFINITY, "inf Hz", 0,
                   "0.00 mS"},
        PeriodCase{"EmptyTimeBaseHasNoFactors", 1, 0, 0, 25, 0, 0, 0, INFINITY, "inf Hz", 0,
                   "0.00 mS"},
        // A period end before its start on the empty row: still 0, not -0.
        PeriodCase{"EmptyTimeBaseBackwards", 1, 0, 30, 25, 0, 0, 0, INFINITY, "inf Hz", 0,
                   "0.00 mS"},
        // FFT captures: range 1 lets the meter measure on t <= 15 ...
        PeriodCase{"FftMeterRange", 3, 4, 0, 50, 1, 5000, 2000, 50.0, "50.00 Hz", 2000, "2.000 mS"},
        // ... and t >= 16 always does.
        PeriodCase{"FftFastTimeBase", 3, 16, 0, 50, 7, 1500, 600, 1.5, "1.500 MHz", 600, "60.0 nS"},
        PeriodCase{"FftKilohertzRange", 3, 4, 0, 50, 2, 1234, 8100, 123.4, "123.4 KHz", 8100,
                   "810.0 nS"},
        PeriodCase{"FftMegahertzRange", 3, 4, 0, 50, 3, 2500, 400, 2.5, "2.500 MHz", 400,
                   "40.0 nS"},
        PeriodCase{"FftNoFrequency", 3, 4, 0, 50, 0, 99, 77, -1.0, "-1.0 MHz", 77, "7.7 nS"},
        // Range 5 is not a known range: the time base's own result stands.
        PeriodCase{"FftUnknownRange", 3, 4, 0, 50, 5, 99, 77, 100.0, "100.00 Hz", 10000,
                   "10.000 mS"}),
    PeriodCaseName);

TEST(WaveformDecoder, RateLabelFollowsTheLabelKind) {
    WaveformStore store;
    EXPECT_EQ(Decode(store, WaveformFrameBuilder().set(1, 4).set(50, 1)).info.rate_label, "5KSa/s");
    EXPECT_EQ(Decode(store, WaveformFrameBuilder().set(1, 4).set(50, 0)).info.rate_label,
              "5mS/div");
}

TEST(WaveformDecoder, HeaderFieldsAndSpectrum) {
    WaveformStore store;
    WaveformFrameBuilder frame;
    frame.set(10, 1).set(11, 1).set(18, 3).set(19, 2).set(52, 4);
    frame.set(40, 20).set(41, 24).set(42, 7).set(43, 14).set(44, 9).set(45, 30).set(46, 5);
    frame.set(47, 1).set(390, 200).set(391, 201).set(509, 9);
    const WaveformRecord& r = Decode(store, frame);
    EXPECT_EQ(r.slot, 4);
    EXPECT_EQ(r.info.coupling, 1);
    EXPECT_EQ(r.info.speed, 1);
    EXPECT_EQ(r.info.page, 3);
    EXPECT_EQ(r.info.trigger_edge, 2);
    EXPECT_EQ(r.info.year, 2024);
    EXPECT_EQ(r.info.date_a, 7);
    EXPECT_EQ(r.info.date_b, 14);
    EXPECT_EQ(r.info.hour, 9);
    EXPECT_EQ(r.info.minute, 30);
    EXPECT_EQ(r.info.second, 5);
    EXPECT_EQ(r.info.date_order, 1);
    EXPECT_FLOAT_EQ(r.spectrum[0], 15.0f);  // the first bin is capped
    EXPECT_FLOAT_EQ(r.spectrum[1], 201.0f);
    EXPECT_FLOAT_EQ(r.spectrum[119], 9.0f);
    EXPECT_FALSE(store[0].has_data);
}

TEST(WaveformDecoder, SlotAboveTenChangesNothing) {
    WaveformStore store;
    Decode(store, WaveformFrameBuilder().set(52, 3));
    const WaveformStore before = store;
    const WaveformDecodeResult result =
        DecodeWaveformFrame(store, WaveformFrameBuilder().set(52, 11).text());
    EXPECT_EQ(result.status, Status::SlotNumberWrong);
    EXPECT_EQ(result.message, "number is wrong!");
    EXPECT_EQ(store, before);
}

TEST(WaveformDecoder, IncompleteFramesChangeNothing) {
    WaveformStore store;
    const std::string text = WaveformFrameBuilder().text();
    for (const std::string& bad : {text.substr(0, 1027), "e1" + text.substr(2), std::string()}) {
        EXPECT_EQ(DecodeWaveformFrame(store, bad).status, Status::Malformed);
    }
    EXPECT_EQ(store, WaveformStore());
}

// Indexes outside the tables keep the previous texts; the vertical scale
// without a row reads 0 and the unit becomes empty.
TEST(WaveformDecoder, IndexesOutsideTheTablesKeepThePreviousTexts) {
    WaveformStore store;
    Decode(store, WaveformFrameBuilder().set(1, 4).set(2, 7).set(7, 160).set(8, 110));
    const WaveformInfo before = store[0].info;
    const WaveformInfo& after =
        Decode(store, WaveformFrameBuilder().set(1, 19).set(2, 12).set(80, 200)).info;
    EXPECT_EQ(after.time_base, 19);
    EXPECT_EQ(after.rate_label, before.rate_label);
    EXPECT_EQ(after.volts_per_div_label, before.volts_per_div_label);
    EXPECT_EQ(after.vpp_text, before.vpp_text);
    EXPECT_EQ(after.frequency_text, before.frequency_text);
    EXPECT_EQ(after.period_text, before.period_text);
    EXPECT_DOUBLE_EQ(after.frequency, before.frequency);
    EXPECT_EQ(after.unit, "");
    EXPECT_DOUBLE_EQ(after.volts_per_div, 0.0);
    EXPECT_FLOAT_EQ(store[0].samples[0], 0.0f);
}

// Pairs that are not two hex digits read as a base-16 conversion would.
TEST(WaveformDecoder, PayloadReadsMalformedPairsLikeABaseSixteenConversion) {
    std::string text = WaveformFrameBuilder().text();
    text.replace(4, 8, "5zzz-1 7");
    const auto payload = DecodeWaveformPayload(text);
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)[0], 5);
    EXPECT_EQ((*payload)[1], 0);
    EXPECT_EQ((*payload)[2], 0xff);  // "-1" as an unsigned byte
    EXPECT_EQ((*payload)[3], 7);
    EXPECT_EQ((*payload)[4], 0);  // the default frame's byte 4
}

}  // namespace
}  // namespace md::scope
