// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/scope_cursors.h"

#include <gtest/gtest.h>

#include <ostream>

namespace md::scope {
namespace {

TEST(ScopeCursors, VppTextUsesTheCursorsAndTheUnit) {
    WaveformInfo info;
    info.maximum = 150.0;
    info.minimum = -62.5;
    info.unit = "mV";
    EXPECT_EQ(VppTextAfterCursorMove(info), "212.50 mV");
}

struct CursorPeriodCase {
    int time_base;
    double start, end;
    const char* period_text;
    const char* frequency_text;
};

void PrintTo(const CursorPeriodCase& c, std::ostream* os) {
    *os << "time base " << c.time_base << ", " << c.start << ".." << c.end;
}

class PeriodCursors : public ::testing::TestWithParam<CursorPeriodCase> {};

TEST_P(PeriodCursors, TextsInTheFittingUnit) {
    const CursorPeriodCase& c = GetParam();
    const auto texts = PeriodCursorTexts(c.time_base, c.start, c.end);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->period_text, c.period_text);
    EXPECT_EQ(texts->frequency_text, c.frequency_text);
}

INSTANTIATE_TEST_SUITE_P(Units, PeriodCursors,
                         ::testing::Values(CursorPeriodCase{1, 10, 35, "50.000 mS", "20.000 Hz"},
                                           CursorPeriodCase{9, 0, 50, "200.000 uS", "5.000 KHz"},
                                           CursorPeriodCase{18, 0, 100, "500.000 nS", "2.000 MHz"},
                                           // exactly 1e3 ns stays in nanoseconds
                                           CursorPeriodCase{15, 0, 25, "1000.000 nS",
                                                            "1.000 MHz"}));

TEST(ScopeCursors, PeriodTextsNeedAKnownTimeBase) {
    EXPECT_FALSE(PeriodCursorTexts(19, 0, 25));
    EXPECT_FALSE(PeriodCursorTexts(-1, 0, 25));
}

TEST(ScopeCursors, ReadoutTexts) {
    WaveformInfo info;
    info.capture_type = 3;
    info.time_base = 13;
    EXPECT_EQ(ReadoutText(info, true, 10, 4.0), "NO.:10  Factor:40.00 Freq:0.200MHz");
    EXPECT_EQ(ReadoutText(info, false, 10, 1.254), "NO.:10  Amplitude:1.25  ");
    info.time_base = 17;  // the readout's own bin factor: 400
    EXPECT_EQ(ReadoutText(info, true, 10, 1.0), "NO.:10  Factor:10.00 Freq:4.000MHz");
    info.time_base = 2;
    EXPECT_EQ(ReadoutText(info, true, 3, 1.0), "NO.:3  Factor:10.00 Freq:15Hz");
    info.time_base = 19;
    EXPECT_EQ(ReadoutText(info, true, 3, 1.0), "NO.:3  Factor:10.00 ");
    info.capture_type = 1;  // not an FFT capture: always the amplitude
    EXPECT_EQ(ReadoutText(info, true, 3, -0.5), "NO.:3  Amplitude:-0.50  ");
}

TEST(ScopeCursors, ExportBinFrequencies) {
    const auto hz = ExportBinFrequency(2, 10);
    ASSERT_TRUE(hz);
    EXPECT_EQ(hz->value, "50");
    EXPECT_EQ(hz->unit, "Hz");
    const auto mhz = ExportBinFrequency(17, 10);
    ASSERT_TRUE(mhz);
    EXPECT_EQ(mhz->value, "2.000");
    EXPECT_EQ(mhz->unit, "MHz");
    const auto khz = ExportBinFrequency(8, 3);
    ASSERT_TRUE(khz);
    EXPECT_EQ(khz->value, "1.5");
    EXPECT_EQ(khz->unit, "KHz");
    EXPECT_FALSE(ExportBinFrequency(19, 10));
}

}  // namespace
}  // namespace md::scope
