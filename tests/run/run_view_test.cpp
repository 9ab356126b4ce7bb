// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run_view.h"

#include "run_points.h"

#include <gtest/gtest.h>

namespace md::run {
namespace {

constexpr auto kStart = static_cast<double>(kJuneFirstTen);

// Volts at 0..9 s (values 0..9, an overload at 5 s), hertz at 10..12 s, volts
// again at 20..21 s.
run::Run VoltsHertzVolts() {
    run::Run run;
    run.beginSource("night.mLog");
    for (std::int64_t s = 0; s < 10; ++s) {
        run.append(PointAt(s, s == 5 ? 500000.0 : static_cast<double>(s)));
    }
    for (std::int64_t s = 10; s < 13; ++s) {
        run.append(PointAt(s, 50.0, "HZ", "HZ"));
    }
    run.append(PointAt(20, -4.0));
    run.append(PointAt(21, 12.0));
    return run;
}

TEST(RunView, AllShowsEveryPointOfEachUnitWithRoom) {
    const run::Run run = VoltsHertzVolts();
    const RunWindow all = WholeRunWindow(run);
    EXPECT_EQ(all.start, kStart);
    EXPECT_EQ(all.end, kStart + 22);
    ASSERT_EQ(all.values.size(), 2u);
    EXPECT_EQ(all.values[0], (ValueRange{-4.0 - 0.8, 12.0 + 0.8})) << "overloads take no room";
    EXPECT_EQ(all.values[1], (ValueRange{49.9, 50.1})) << "a flat unit";
}

TEST(RunView, ZoomsAboutAPointAndShowsDraggedRanges) {
    RunWindow window{kStart, kStart + 100, {{0, 10}}};
    ZoomTime(window, kStart + 25, 2);
    EXPECT_EQ(window.start, kStart + 12.5);
    EXPECT_EQ(window.end, kStart + 62.5);
    ZoomTime(window, kStart + 12.5, 1000);
    EXPECT_EQ(window.end - window.start, kShortestSpan);
    ZoomValues(window.values[0], 0, 0.5);
    EXPECT_EQ(window.values[0], (ValueRange{0, 20}));
    EXPECT_FALSE(ShowTimes(window, kStart + 3, kStart + 3.5));
    EXPECT_TRUE(ShowTimes(window, kStart + 9, kStart + 4));
    EXPECT_EQ(window.start, kStart + 4);
    EXPECT_FALSE(ShowValues(window.values[0], 2, 2));
    EXPECT_TRUE(ShowValues(window.values[0], 3, -1));
    EXPECT_EQ(window.values[0], (ValueRange{-1, 3}));
}

TEST(RunView, FindsTheNearestPointOfAUnitInView) {
    const run::Run run = VoltsHertzVolts();
    const double end = kStart + 22;
    EXPECT_EQ(NearestPoint(run, 0, kStart + 3.4, kStart, end), 3u);
    EXPECT_EQ(NearestPoint(run, 0, kStart + 14, kStart, end), 9u) << "the hertz lie between";
    EXPECT_EQ(NearestPoint(run, 0, kStart + 17, kStart, end), 13u);
    EXPECT_EQ(NearestPoint(run, 1, kStart + 3, kStart, end), 10u);
    EXPECT_FALSE(NearestPoint(run, 1, kStart + 3, kStart, kStart + 9));
    EXPECT_EQ(PointCardLines(run, 14), (std::vector<std::string>{"1/6/25 10:0:21", "12.0000 V",
                                                                 "VDC", "night.mLog", "Point 15"}));
    EXPECT_EQ(PointCardLines(run, 5)[1], "OL V");
}

TEST(RunView, StatisticsOfTheVisibleRangePerUnit) {
    const run::Run run = VoltsHertzVolts();
    const std::vector<UnitStatistics> statistics = StatisticsInRange(run, kStart + 4, kStart + 21);
    ASSERT_EQ(statistics.size(), 2u);
    EXPECT_EQ(statistics[0].statistics.count, 8u);  // 4..9 s, 20 s, 21 s
    EXPECT_EQ(statistics[0].statistics.overloads, 1u);
    EXPECT_DOUBLE_EQ(statistics[0].statistics.average, (4 + 6 + 7 + 8 + 9 - 4 + 12) / 7.0);
    EXPECT_EQ(StatisticsLine(run, statistics),
              "V: 8 points (1 OL), max 12.0000 at 1/6/25 10:0:21, min -4.0000 at 1/6/25 10:0:20, "
              "average 6.0000   |   HZ: 3 points, max 50.0000 at 1/6/25 10:0:10, min 50.0000 at "
              "1/6/25 10:0:10, average 50.0000");
    EXPECT_EQ(StatisticsLine(run, StatisticsInRange(run, kStart + 14, kStart + 19)),
              "No points in view");
}

TEST(RunView, TheFftTakesAUnitsValuesUpToItsLimit) {
    const run::Run run = VoltsHertzVolts();
    const FftSelection taken = SelectForFft(run, 0, kStart + 8, kStart + 20, 10);
    EXPECT_EQ(taken.count, 3u);
    EXPECT_EQ(taken.values, (std::vector<double>{8, 9, -4}));
    EXPECT_EQ(taken.first, 8u);
    EXPECT_EQ(taken.last, 13u);
    const FftSelection too_many = SelectForFft(run, 0, kStart, kStart + 22, 10);
    EXPECT_EQ(too_many.count, 12u);
    EXPECT_TRUE(too_many.values.empty());
    EXPECT_EQ(FftLimitMessage(too_many.count, 10),
              "The selection holds 12 values; the FFT analysis takes at most 10. Select a "
              "shorter range.");
}

}  // namespace
}  // namespace md::run
