// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/time_text.h"
#include "../time_zone.h"
#include "core/protocol/classify_unit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace md {
namespace {

protocol::Reading Clock(int year, int month, int day, int hour, int minute, int second,
                        bool date_order = true) {
    protocol::Reading r;
    r.year = static_cast<std::uint8_t>(year);
    r.month = static_cast<std::uint8_t>(month);
    r.day = static_cast<std::uint8_t>(day);
    r.hour = static_cast<std::uint8_t>(hour);
    r.minute = static_cast<std::uint8_t>(minute);
    r.second = static_cast<std::uint8_t>(second);
    r.date_order = date_order;
    return r;
}

protocol::Reading WithOffset(protocol::Reading r, int hours, int minutes, int seconds) {
    r.sub3_hour = static_cast<std::uint8_t>(hours);
    r.sub3_minute = static_cast<std::uint8_t>(minutes);
    r.sub3_second = static_cast<std::uint8_t>(seconds);
    return r;
}

TEST(ShortTimeText, OrdersTheDateByTheClockFormat) {
    EXPECT_EQ(protocol::ShortTimeText(Clock(25, 12, 31, 9, 5, 7, true)), "12/31/25 9:5:7");
    EXPECT_EQ(protocol::ShortTimeText(Clock(25, 12, 31, 9, 5, 7, false)), "31/12/25 9:5:7");
    EXPECT_EQ(protocol::ShortTimeText(Clock(5, 1, 2, 0, 0, 0, false)), "2/1/5 0:0:0");
}

// Sets the process time zone for one test and restores it afterwards.
class LocalTimeZone : public testing::Test {
  protected:
    void setZone(const char* zone) { zone_.emplace(zone); }

  private:
    std::optional<test::ScopedTimeZone> zone_;
};

TEST_F(LocalTimeZone, CalendarTextAddsTheThirdTimeStampAcrossMidnight) {
    setZone("UTC0");
    const protocol::Reading r = WithOffset(Clock(25, 12, 31, 23, 59, 50), 0, 0, 15);
    EXPECT_EQ(protocol::CalendarTimeText(r), "1/1/2026 0:0:5");
    protocol::Reading day_first = r;
    day_first.date_order = false;
    EXPECT_EQ(protocol::CalendarTimeText(day_first), "1/1/2026 0:0:5");
    EXPECT_EQ(protocol::CalendarTimeText(WithOffset(Clock(24, 2, 28, 12, 0, 0, false), 24, 0, 0)),
              "29/2/2024 12:0:0");
}

TEST_F(LocalTimeZone, CalendarTextFollowsDaylightSavingOfTheZone) {
    // Central European time: clocks go from 02:00 to 03:00 on 2025-03-30.
    setZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(protocol::CalendarTimeText(WithOffset(Clock(25, 3, 30, 1, 59, 50), 0, 0, 15)),
              "3/30/2025 3:0:5");
    EXPECT_EQ(protocol::CalendarTimeText(WithOffset(Clock(25, 3, 29, 12, 0, 0), 24, 0, 0)),
              "3/30/2025 13:0:0");
}

TEST_F(LocalTimeZone, ClockThatIsNoCalendarTimeGivesNoText) {
    setZone("UTC0");
    for (const protocol::Reading& r :
         {Clock(25, 0, 1, 0, 0, 0), Clock(25, 13, 1, 0, 0, 0), Clock(25, 1, 0, 0, 0, 0),
          Clock(25, 1, 32, 0, 0, 0), Clock(25, 1, 1, 24, 0, 0), Clock(25, 1, 1, 0, 60, 0),
          Clock(25, 1, 1, 0, 0, 60)}) {
        EXPECT_EQ(protocol::CalendarTimeText(r), std::nullopt) << protocol::RawCalendarTimeText(r);
    }
    EXPECT_EQ(protocol::RawCalendarTimeText(Clock(25, 13, 45, 25, 61, 99)), "13/45/2025 25:61:99");
}

struct DialCase {
    const char* unit;
    bool flag_d;
    std::optional<int> position;
};

class DialPosition : public testing::TestWithParam<DialCase> {};

TEST_P(DialPosition, FollowsTheClassificationTable) {
    EXPECT_EQ(protocol::DialPositionForUnit(GetParam().unit, GetParam().flag_d),
              GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialPosition,
    testing::Values(DialCase{"uADC", false, 1}, DialCase{"mADC", false, 2},
                    DialCase{"ADC", true, 3}, DialCase{"\u2109", false, 4},
                    DialCase{"\u2103", false, 4}, DialCase{"VAC", false, 5},
                    DialCase{"VDC", false, 6}, DialCase{"mVDC", false, 7},
                    DialCase{"mVAC", false, 7}, DialCase{"\u03a9", false, 8},
                    DialCase{"K\u03a9", false, 8}, DialCase{"M\u03a9", false, 8},
                    DialCase{"uF", false, 8}, DialCase{"nF", false, 8}, DialCase{"mF", false, 8},
                    DialCase{"HZ", true, 10}, DialCase{"OSC", true, 10}, DialCase{"OSC", false, 11},
                    DialCase{"HZ", false, std::nullopt}, DialCase{"vdc", false, std::nullopt},
                    DialCase{"", false, std::nullopt}));

}  // namespace
}  // namespace md
