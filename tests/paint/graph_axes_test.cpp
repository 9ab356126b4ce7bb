// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/graph_axes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace md {
namespace {

// A 1600x900 client area: a 1460x850 plot.
paint::AxisSet ScreenAxes() {
    return paint::InitialAxes(1600, 900);
}

struct GrowthCase {
    int points;
    double x_max;
    int steps;
};

class XRangeGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(XRangeGrowth, GrowsBySixteenFifteenthsUntilTheNewestPointFits) {
    const GrowthCase c = GetParam();
    paint::AxisSet axes = ScreenAxes();
    const double scale = axes.x_scale;
    const double factor = paint::MaintainXRange(axes, c.points, false, true);
    EXPECT_NEAR(axes.x_max, c.x_max, 0.01);
    EXPECT_NEAR(factor, std::pow(16.0 / 15.0, c.steps), 1e-12);
    EXPECT_DOUBLE_EQ(axes.x_scale, scale * factor);
    // The whole grown range stays visible.
    EXPECT_NEAR(axes.width_px * axes.x_scale, axes.x_max, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Points, XRangeGrowth,
                         ::testing::Values(GrowthCase{0, 20, 0}, GrowthCase{21, 20, 0},
                                           GrowthCase{22, 21.333, 1}, GrowthCase{30, 29.46, 6}));

TEST(XRangeZoomed, ALiveRecordingSlidesOnePointWhenTheNewestReachesTheRightEdge) {
    paint::AxisSet axes = ScreenAxes();
    axes.x_scale = 10.0 / axes.width_px;          // ten points visible from 0
    paint::MaintainXRange(axes, 10, true, true);  // newest point 9: still inside
    EXPECT_EQ(axes.x_view_min, 0);
    paint::MaintainXRange(axes, 11, true, true);  // newest point 10 at the edge
    EXPECT_EQ(axes.x_view_min, 1);
    EXPECT_EQ(axes.x_max, 10);
    paint::MaintainXRange(axes, 12, true, false);  // a recording that no longer grows live
    EXPECT_EQ(axes.x_view_min, 1);
    EXPECT_EQ(axes.x_max, 10);
}

TEST(YAxisLabel, TwoDecimalsAndNeverANegativeZero) {
    EXPECT_EQ(paint::YAxisLabel(-0.004), "0.00");  // a grid line a hair below zero
    EXPECT_EQ(paint::YAxisLabel(-0.0), "0.00");
    EXPECT_EQ(paint::YAxisLabel(-0.005001), "-0.01");
    EXPECT_EQ(paint::YAxisLabel(12.346), "12.35");
    EXPECT_EQ(paint::YAxisLabel(-500), "-500.00");
}

TEST(PlotMapping, MapsTheVisibleWindowOntoThePlotArea) {
    paint::AxisSet axes = ScreenAxes();
    paint::SetFullYRange(axes, 50, -50);
    const paint::PlotMapping map(axes, 70, 25, axes.height_px, axes.x_scale, axes.y_scale);
    EXPECT_EQ(map.x(0), 70);
    EXPECT_EQ(map.x(20), 70 + 1460);
    EXPECT_EQ(map.y(-50), 25 + 850);
    EXPECT_EQ(map.y(50), 25);
    EXPECT_EQ(map.y(0), 25 + 425);

    // Scrolled: the point at the window's left end is at the left edge.
    axes.x_view_min = 5;
    axes.y_view_min = -25;
    const paint::PlotMapping scrolled(axes, 70, 25, axes.height_px, axes.x_scale, axes.y_scale);
    EXPECT_EQ(scrolled.x(5), 70);
    EXPECT_EQ(scrolled.y(-25), 25 + 850);
}

TEST(PlotMapping, OverloadsAreSpikesToTheEdgesOfTheFullRange) {
    paint::AxisSet axes = ScreenAxes();
    paint::SetFullYRange(axes, 50, -50);
    axes.y_view_min = -10;  // the full range reaches beyond the visible window
    const paint::PlotMapping map(axes, 70, 25, axes.height_px, axes.x_scale, axes.y_scale);
    EXPECT_EQ(map.y(500000), map.y(50));
    EXPECT_EQ(map.y(750000), map.y(50));
    EXPECT_EQ(map.y(-500000), map.y(-50));
    EXPECT_NE(map.y(-600000), map.y(-50));  // only the exact negative marker is an overload
}

TEST(PlotMapping, ExtremeValuesStayWithinWhatThePainterCanHold) {
    paint::AxisSet axes = ScreenAxes();
    paint::SetFullYRange(axes, 1, 1);  // a zero span: the scale is 0
    const paint::PlotMapping map(axes, 70, 25, axes.height_px, axes.x_scale, axes.y_scale);
    EXPECT_LE(std::abs(map.y(2)), 2'000'000);
    EXPECT_LE(std::abs(map.y(1)), 2'000'000);
    EXPECT_LE(std::abs(map.y(1e300)), 2'000'000);
}

TEST(VisiblePoints, VisitsOnlyThePointsOfTheVisibleWindow) {
    paint::AxisSet axes = ScreenAxes();
    axes.width_px = 1000;
    axes.x_scale = 0.125;  // 125 points visible
    axes.x_view_min = 40;
    const paint::PointSpan span = paint::VisiblePoints(axes, axes.width_px, axes.x_scale, 20000);
    EXPECT_EQ(span.first, 40);
    EXPECT_EQ(span.last, 167);  // the segment leaving the right edge is drawn too
    EXPECT_EQ(paint::VisiblePoints(axes, axes.width_px, axes.x_scale, 100).last, 100);
    EXPECT_EQ(paint::VisiblePoints(axes, axes.width_px, axes.x_scale, 30).first, 30);
}

TEST(Resize, KeepsTheVisibleSpans) {
    paint::AxisSet axes = ScreenAxes();
    axes.x_scale = 33.0 / axes.width_px;
    axes.y_scale = 7.0 / axes.height_px;
    paint::ResizeKeepingSpans(axes, 800, 450);
    EXPECT_EQ(axes.width_px, 660);
    EXPECT_EQ(axes.height_px, 400);
    EXPECT_NEAR(axes.width_px * axes.x_scale, 33.0, 1e-9);
    EXPECT_NEAR(axes.height_px * axes.y_scale, 7.0, 1e-9);

    paint::ResizeKeepingSpans(axes, 100, 20);  // smaller than the margins
    EXPECT_EQ(axes.width_px, 1);
    EXPECT_EQ(axes.height_px, 1);
    EXPECT_NEAR(axes.x_scale, 33.0, 1e-9);
}

TEST(ShowAllAndReset, MakeTheFullRangesVisibleAgain) {
    paint::AxisSet axes = ScreenAxes();
    paint::SetFullYRange(axes, 50, -50);
    axes.x_max = 300;
    axes.x_view_min = 120;
    axes.y_view_min = 10;
    paint::ShowAllRange(axes, 1600, 900);
    EXPECT_EQ(axes.x_view_min, 0);
    EXPECT_EQ(axes.y_view_min, -50);
    EXPECT_DOUBLE_EQ(axes.x_scale, 300.0 / 1460);
    EXPECT_DOUBLE_EQ(axes.y_scale, 100.0 / 850);

    axes.x_view_min = 120;
    paint::ResetAfterLoad(axes);
    EXPECT_EQ(axes.x_max, 20);
    EXPECT_EQ(axes.x_view_min, 0);
    EXPECT_DOUBLE_EQ(axes.x_scale, 20.0 / 1460);
    EXPECT_DOUBLE_EQ(axes.y_scale, 100.0 / 850);
}

TEST(ScrollBars, FollowTheVisibleWindowAndMoveIt) {
    paint::AxisSet axes;
    axes.height_px = 640;
    axes.y_max = 100;
    axes.y_min = 0;
    axes.y_scale = 1.0 / 16;  // 40 of 100 visible
    axes.y_view_min = 60;     // at the top
    axes.width_px = 800;
    axes.x_max = 100;
    axes.x_scale = 1.0 / 32;  // 25 of 100 visible
    axes.x_view_min = 10;

    EXPECT_EQ(paint::VerticalScroll(axes).maximum, 60);
    EXPECT_EQ(paint::VerticalScroll(axes).position, 0);
    EXPECT_EQ(paint::HorizontalScroll(axes).maximum, 75);
    EXPECT_EQ(paint::HorizontalScroll(axes).position, 10);

    paint::ScrollVerticalTo(axes, 60);  // the bottom of the full range
    EXPECT_DOUBLE_EQ(axes.y_view_min, 0);
    paint::ScrollHorizontalTo(axes, 40);
    EXPECT_DOUBLE_EQ(axes.x_view_min, 40);
    EXPECT_EQ(paint::HorizontalScroll(axes).position, 40);
}

}  // namespace
}  // namespace md
