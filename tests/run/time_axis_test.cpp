// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/time_axis.h"

#include <gtest/gtest.h>

namespace md::run {
namespace {

struct TextCase {
    const char* text;
    DateOrder order;
    std::int64_t seconds;  // clock seconds of the text read in `order`
    bool two_digit_year;
};

// 2025-06-01 10:00:00 is 1748772000 seconds of calendar time.
const TextCase kTexts[] = {
    {"1/6/25 10:0:0", DateOrder::DayFirst, 1748772000, true},
    {"6/1/25 10:0:0", DateOrder::MonthFirst, 1748772000, true},
    {"1/6/2025 10:0:0", DateOrder::DayFirst, 1748772000, false},
    {"31/12/24 23:59:59", DateOrder::DayFirst, 1735689599, true},
    {"2/29/2024 0:0:1", DateOrder::MonthFirst, 1709164801, false},
};

TEST(TimeAxis, ReadsAndWritesTheMetersTimeTexts) {
    for (const TextCase& c : kTexts) {
        const std::optional<TimeFields> fields = ParseTimeText(c.text);
        ASSERT_TRUE(fields) << c.text;
        EXPECT_EQ(ClockSeconds(*fields, c.order), c.seconds) << c.text;
        EXPECT_EQ(ClockText(c.seconds, c.order, c.two_digit_year), c.text);
    }
}

TEST(TimeAxis, RefusesWhatIsNoClock) {
    for (const char* text : {"", "1/6/25", "1/6/25 10:0", "1/6/25 24:0:0", "13/13/25 1:0:0",
                             "0/6/25 1:0:0", "1/6/25 10:0:0x", "a/b/c d:e:f", "1-6-25 10:0:0"}) {
        EXPECT_FALSE(ParseTimeText(text)) << text;
    }
    // 31 April is no date in either order.
    EXPECT_FALSE(ClockSeconds(*ParseTimeText("31/4/25 1:0:0"), DateOrder::DayFirst));
}

TEST(TimeAxis, AFieldPastTwelveProvesTheOrder) {
    EXPECT_EQ(ProvenDateOrder(*ParseTimeText("13/6/25 1:0:0")), DateOrder::DayFirst);
    EXPECT_EQ(ProvenDateOrder(*ParseTimeText("6/13/25 1:0:0")), DateOrder::MonthFirst);
    EXPECT_FALSE(ProvenDateOrder(*ParseTimeText("6/12/25 1:0:0")));
    // Read back in the other order: 1 June becomes 6 January, same time of day.
    EXPECT_EQ(SwapDayAndMonth(1748772000 + 5),
              *ClockSeconds(*ParseTimeText("6/1/25 10:0:5"), DateOrder::DayFirst));
}

}  // namespace
}  // namespace md::run
