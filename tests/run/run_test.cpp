// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run.h"

#include "run_points.h"

#include <gtest/gtest.h>

namespace md::run {
namespace {

double RelativeTime(const Run& run, std::size_t index) {
    return run.store().time(index) - static_cast<double>(kJuneFirstTen);
}

TEST(Run, SpreadsThePointsOfOneSecondAcrossIt) {
    run::Run run;
    for (std::int64_t second : {0, 0, 0, 1, 3, 3}) {
        run.append(PointAt(second, 1.0));
    }
    const double expected[] = {0.0, 1.0 / 3, 2.0 / 3, 1.0, 3.0, 3.5};
    for (std::size_t i = 0; i < run.size(); ++i) {
        EXPECT_NEAR(RelativeTime(run, i), expected[i], 1e-6) << i;  // clock seconds keep about 1e-7
    }
    EXPECT_EQ(run.timeText(2), "1/6/25 10:0:0");
    EXPECT_EQ(run.timeText(5), "1/6/25 10:0:3");
}

// The time axis never goes back: a point whose clock went back, or whose
// time cannot be read, stands at the point before it on the graph, but its
// time, in exports and readouts, stays its own.
TEST(Run, APointKeepsItsOwnTimeWhereTheGraphShowsItAtAnother) {
    run::Run run;
    for (std::int64_t second : {10, 11, 5, 12}) {
        run.append(PointAt(second, 1.0));
    }
    recordings::CObData unreadable = PointAt(13, 1.0);
    unreadable.time = "--:--";
    run.append(unreadable);
    EXPECT_GE(RelativeTime(run, 2), RelativeTime(run, 1));
    EXPECT_EQ(run.timeText(1), "1/6/25 10:0:11");
    EXPECT_EQ(run.timeText(2), "1/6/25 10:0:5");
    EXPECT_EQ(run.timeText(3), "1/6/25 10:0:12");
    EXPECT_EQ(run.timeText(4), "--:--");
}

TEST(Run, BreaksTheLineAtGapsAndFunctionsAndStartsATraceOnlyForAUnit) {
    struct Step {
        std::int64_t second;
        const char* unit;
        const char* function;
        bool break_before;
    };
    const Step steps[] = {
        {0, "V", "VDC", false}, {5, "V", "VDC", false},    // a step of 5 s is no gap
        {11, "V", "VDC", true}, {12, "V", "VAC", true},    // a gap; a new function, same unit
        {13, "HZ", "HZ", true}, {14, "KHZ", "HZ", false},  // new units, the same function
        {15, "V", "VDC", true},
    };
    run::Run run;
    for (const Step& step : steps) {
        run.append(PointAt(step.second, 1.0, step.unit, step.function));
    }
    for (std::size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ((run.store().flags(i) & kBreakBefore) != 0, steps[i].break_before) << i;
    }
    ASSERT_EQ(run.traces().size(), 4u);
    EXPECT_EQ(run.traces()[0].first, 0u);
    EXPECT_EQ(run.traces()[0].last, 3u) << "VDC and VAC share the volts' trace";
    EXPECT_EQ(run.traces()[1].unit, "HZ");
    EXPECT_EQ(run.traces()[3].first, 6u);
    EXPECT_EQ(run.units(), (std::vector<std::string>{"V", "HZ", "KHZ"}));
    EXPECT_EQ(run.labels().size(), 5u);
    EXPECT_EQ(run.labelOf(3).function, "VAC");
    EXPECT_EQ(run.labelOf(6).function, "VDC");
}

TEST(Run, OverloadsAreMarkedAndLeftOutOfTheStatistics) {
    run::Run run;
    const double values[] = {2.0, 500000.0, -1.0, 7.0, -500000.0, 600000.0, 3.0};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        run.append(PointAt(static_cast<std::int64_t>(i), values[i]));
    }
    const RangeStatistics all = run.store().statistics(0, 6);
    EXPECT_EQ(all.count, 7u);
    EXPECT_EQ(all.overloads, 3u) << "at or beyond the mark, either sign";
    EXPECT_EQ(all.extremes.min_index, 2u);
    EXPECT_EQ(all.extremes.max_index, 3u);
    EXPECT_TRUE(all.extremes.overload);
    EXPECT_DOUBLE_EQ(all.average, (2.0 - 1.0 + 7.0 + 3.0) / 4);
    const RangeStatistics only_overloads = run.store().statistics(4, 5);
    EXPECT_FALSE(only_overloads.extremes.hasValues());
    EXPECT_EQ(only_overloads.average, 0.0);
}

TEST(Run, PixelColumnsHoldTheirPointsAndLeaveGapsEmpty) {
    run::Run run;
    for (std::int64_t s = 0; s < 10; ++s) {
        run.append(PointAt(s, static_cast<double>(s)));
    }
    for (std::int64_t s = 100; s < 110; ++s) {
        run.append(PointAt(s, s == 104 ? 500000.0 : static_cast<double>(-s)));
    }
    const auto start = static_cast<double>(kJuneFirstTen);
    const std::vector<PixelColumn> columns =
        run.store().pixelColumns(start, start + 110, 11, 0, run.size() - 1);
    ASSERT_EQ(columns.size(), 11u);
    EXPECT_EQ(columns[0].count, 10u);
    EXPECT_EQ(columns[0].extremes, (Extremes{0, 9, false}));
    for (std::size_t x = 1; x < 10; ++x) {
        EXPECT_EQ(columns[x].count, 0u) << x;
    }
    EXPECT_EQ(columns[10].first, 10u);
    EXPECT_EQ(columns[10].extremes, (Extremes{19, 10, true}));
    // Limited to the points 12..15, and 4 columns of 1 s from 101 s.
    const std::vector<PixelColumn> narrow =
        run.store().pixelColumns(start + 101, start + 105, 4, 12, 15);
    EXPECT_EQ(narrow[0].count, 0u);
    EXPECT_EQ(narrow[1].first, 12u);
    EXPECT_EQ(narrow[3].extremes, (Extremes{Extremes::kNone, Extremes::kNone, true}));
}

TEST(Run, ReadsEarlierDatesAgainWhenALaterOneProvesTheOrder) {
    run::Run run;
    for (const char* text : {"6/1/25 10:0:0", "6/1/25 10:0:1", "6/13/25 10:0:0"}) {
        recordings::CObData point = PointAt(0, 1.0);
        point.time = text;
        run.append(point);
    }
    EXPECT_EQ(run.dateOrder(), DateOrder::MonthFirst);
    EXPECT_DOUBLE_EQ(RelativeTime(run, 0), 0.0) << "1 June, not 6 January";
    EXPECT_DOUBLE_EQ(RelativeTime(run, 2), 12 * 86400.0);
    EXPECT_EQ(run.timeText(1), "6/1/25 10:0:1");
}

TEST(Run, KnowsEachPointsRecordingAndNumberThere) {
    run::Run run;
    run.beginSource("night-1.mLog");
    run.append(PointAt(0, 1.0));
    run.append(PointAt(1, 1.0));
    run.beginSource("night-2", 20001);
    run.append(PointAt(2, 1.0));
    EXPECT_EQ(run.originOf(1).source, 0u);
    EXPECT_EQ(run.originOf(1).point_number, 2u);
    EXPECT_EQ(run.originOf(2).source, 1u);
    EXPECT_EQ(run.originOf(2).point_number, 20001u);
    run.renameSource(1, "night-2.mLog");
    EXPECT_EQ(run.sources()[1].name, "night-2.mLog");
}

TEST(Run, ShowsAtMostFourUnits) {
    run::Run run;
    for (const char* unit : {"V", "mV", "HZ", "KHZ"}) {
        ASSERT_TRUE(run.acceptsUnit(unit));
        run.append(PointAt(0, 1.0, unit, unit));
    }
    EXPECT_FALSE(run.acceptsUnit("MHZ"));
    EXPECT_TRUE(run.acceptsUnit("mV"));
}

}  // namespace
}  // namespace md::run
