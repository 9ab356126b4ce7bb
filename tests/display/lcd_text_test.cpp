// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the screens print: over-range rules, zero sign, clocks and dates, and
// the per-mode numbers whose rounding the meter's users read directly.
#include "app/display/lcd_text.h"
#include "../time_zone.h"
#include "app/display/elapsed_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace md::display {
namespace {

struct MainCase {
    float value;
    float ol_value;
    int decimals;
    const char* text;
};

class MainReading : public ::testing::TestWithParam<MainCase> {};

TEST_P(MainReading, PrintsNumberOrOverRange) {
    const MainCase c = GetParam();
    EXPECT_EQ(display::MainReadingText(c.value, c.ol_value, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, MainReading,
    ::testing::Values(MainCase{6.0f, 6.0f, 3, "6.000"},  // equal to the limit: a number
                      MainCase{std::nextafter(6.0f, 7.0f), 6.0f, 3, "OL"},
                      MainCase{-6.0f, 6.0f, 3, "-6.000"},
                      MainCase{std::nextafter(-6.0f, -7.0f), 6.0f, 3, "-OL"},
                      MainCase{-0.0f, 6.0f, 2, "0.00"},  // minus zero loses its sign
                      MainCase{1.5f, 6.0f, 0, "2"},
                      MainCase{1.5f, 6.0f, -1, "2"},  // corrupt decimals clamp to 0
                      MainCase{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                               9, "340282346638528859811704183484516925440.000000000"}));

TEST(HeaderClock, TwelveHourClockRollsOverAfterNoonOnly) {
    EXPECT_EQ(display::HeaderTimeText(0, 5, false), "00:05AM");
    EXPECT_EQ(display::HeaderTimeText(12, 5, false), "12:05AM");
    EXPECT_EQ(display::HeaderTimeText(13, 5, false), "01:05PM");
    EXPECT_EQ(display::HeaderTimeText(23, 59, false), "11:59PM");
    EXPECT_EQ(display::HeaderTimeText(13, 5, true), "13:05");
}

TEST(HeaderDate, OrderFollowsTheMeterAndPadsToTwoDigits) {
    EXPECT_EQ(display::HeaderDateText(25, 2, 9, true), "02/09/25");
    EXPECT_EQ(display::HeaderDateText(25, 2, 9, false), "09/02/25");
    EXPECT_EQ(display::HeaderDateText(5, 12, 31, true), "12/31/05");
}

TEST(ElapsedHeader, AddsTheElapsedTimeButTheStartLineKeepsTheStart) {
    protocol::Reading r;
    r.year = 25;
    r.month = 12;
    r.day = 31;
    r.hour = 11;
    r.minute = 30;
    r.sub3_hour = 2;
    r.date_order = true;
    const display::HeaderTexts header = display::ElapsedHeader(r);
    EXPECT_EQ(header.time, "01:30PM");
    EXPECT_EQ(header.date, "12/31/25");
    EXPECT_EQ(display::ReadingStartText(r), "12/31/25 11:30:00 AM");

    r.hour = 23;
    r.minute = 59;
    r.second = 50;
    r.sub3_hour = 0;
    r.sub3_second = 15;
    r.clock_24h = true;
    const display::HeaderTexts next_year = display::ElapsedHeader(r);
    EXPECT_EQ(next_year.time, "00:00");
    EXPECT_EQ(next_year.date, "01/01/26");
}

TEST(ElapsedHeader, UnsetDateBecomesFirstOfJanuaryAndBadClockShowsTheMeterClock) {
    protocol::Reading r;
    r.year = 25;
    r.month = 0;
    r.day = 17;
    r.hour = 8;
    r.clock_24h = true;
    r.date_order = true;
    EXPECT_TRUE(display::HasUnsetDate(r));
    EXPECT_EQ(display::ElapsedHeader(r).date, "01/01/25");
    EXPECT_EQ(r.month, 1);
    EXPECT_EQ(r.day, 1);

    r.month = 13;  // no calendar date: no elapsed time can be added
    r.sub3_hour = 5;
    const display::HeaderTexts header = display::ElapsedHeader(r);
    EXPECT_EQ(header.time, "08:00");
    EXPECT_EQ(header.date, "13/01/25");
}

TEST(ElapsedHeader, CountsInLocalTimeAndAClockInTheSkippedHourShowsTheMeterClock) {
    const test::ScopedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};  // summer time from 30/3 02:00
    protocol::Reading r;
    r.year = 25;
    r.month = 3;
    r.day = 30;
    r.hour = 1;
    r.minute = 30;
    r.sub3_hour = 1;
    r.clock_24h = true;
    EXPECT_EQ(display::ElapsedHeader(r).time, "03:30");
    r.hour = 2;  // no such local time that day
    EXPECT_EQ(display::ElapsedHeader(r).time, "02:30");
}

TEST(StartText, TwelveHourFormHasSpaceBeforeTheMarker) {
    EXPECT_EQ(display::StartText(25, 12, 31, 13, 4, 5, false, false), "31/12/25 01:04:05 PM");
    EXPECT_EQ(display::StartText(25, 12, 31, 12, 4, 5, false, true), "12/31/25 12:04:05 AM");
    EXPECT_EQ(display::StartText(25, 12, 31, 13, 4, 5, true, true), "12/31/25 13:04:05");
}

TEST(ModeNumbers, FrequencyDecimalsFollowTheMagnitude) {
    EXPECT_EQ(display::FrequencyText(120.5f), "120.50");
    EXPECT_EQ(display::FrequencyText(100.0f), "100.000");
    EXPECT_EQ(display::FrequencyText(50.0f), "50.000");
    EXPECT_EQ(display::FrequencyText(10.0f), "10.0000");
    EXPECT_EQ(display::FrequencyText(9.5f), "9.5000");
}

TEST(ModeNumbers, CrestFactorIsTruncatedAndFallsBackTo1Point3) {
    EXPECT_EQ(display::CrestFactorText(14.14f, -14.14f, 10), "1.4");
    EXPECT_EQ(display::CrestFactorText(14.14f, -14.14f, 0), "1.3");
    EXPECT_EQ(display::CrestFactorText(10.0f, -10.0f, 10), "1.3");  // factor 1 is not above 1
    EXPECT_EQ(display::CrestFactorText(50.0f, -50.0f, 10), "1.3");  // factor 5 is not below 5
    EXPECT_EQ(display::CrestFactorText(17.9f, -17.9f, 10), "1.7");  // 1.79 truncates to 1.7
}

TEST(ModeNumbers, PulseWidthPerFrequencyUnit) {
    EXPECT_EQ(display::PulseWidthText(25, 50, "HZ"), "5.00");
    EXPECT_EQ(display::PulseWidthText(25, 0.5f, "KHZ"), "0.50");
    EXPECT_EQ(display::PulseWidthText(50, 0.001f, "MHZ"), "0.50");
    EXPECT_EQ(display::PulseWidthText(25, 0, "HZ"), "OL");
    EXPECT_EQ(display::PulseWidthText(25, 50, "VAC"), "");
}

TEST(ModeNumbers, RelativePercentUsesTheReferenceMagnitude) {
    EXPECT_EQ(display::RelativePercentText(1, -2), "50.0");
    EXPECT_EQ(display::RelativePercentText(-1, 4), "-25.0");
    EXPECT_EQ(display::RelativePercentText(3, 0), "0.0");
}

TEST(ModeNumbers, AcDualSecondValueRoundsUpToHundred) {
    EXPECT_EQ(display::FormatFixed(99.995f, 2), "100.00");
}

TEST(UnitText, DropsTwoCharactersNotTwoBytes) {
    EXPECT_EQ(display::DropLastTwoCharacters("mVAC"), "mV");
    EXPECT_EQ(display::DropLastTwoCharacters("K\u03a9AC"), "K\u03a9");
    EXPECT_EQ(display::DropLastTwoCharacters("\u2103"), "");
    EXPECT_EQ(display::DropLastTwoCharacters(""), "");
}

}  // namespace
}  // namespace md::display
