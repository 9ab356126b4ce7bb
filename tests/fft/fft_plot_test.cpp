// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/fft_plot.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace md::fft {
namespace {

// R = (0, 0)-(420, 260): plot area (10, 30)-(410, 230), W = 400, H = 200.
const PlotRect kBounds{0, 0, 420, 260};

TEST(FftPlot, GridAndLabels) {
    const std::vector<double> values(64, 0.0);
    const auto power = LayoutFftPlot(kBounds, 32, true, values, 1.0);
    const auto magnitude = LayoutFftPlot(kBounds, 32, false, values, 1.0);
    ASSERT_TRUE(power && magnitude);
    EXPECT_EQ(power->title.at, (PlotPoint{170, 0}));
    EXPECT_EQ(power->title.text, "FFT Graph");
    ASSERT_EQ(power->vertical_grid.size(), 21u);
    ASSERT_EQ(power->horizontal_grid.size(), 11u);
    EXPECT_EQ(power->vertical_grid[1].from, (PlotPoint{30, 30}));
    EXPECT_EQ(power->vertical_grid[1].to, (PlotPoint{30, 230}));
    EXPECT_EQ(power->horizontal_grid[10].from, (PlotPoint{10, 230}));
    EXPECT_EQ(power->axis_labels[1].at, (PlotPoint{20, 235}));
    // N = 32: the power axis runs 0..16, the magnitude axis 0..64.
    EXPECT_EQ(power->axis_labels.front().text, "0");
    EXPECT_EQ(power->axis_labels[1].text, "0");  // trunc(16/20)
    EXPECT_EQ(power->axis_labels.back().text, "16");
    EXPECT_EQ(magnitude->axis_labels[1].text, "3");
    EXPECT_EQ(magnitude->axis_labels.back().text, "64");
    EXPECT_EQ(power->maximum_text.text, "1.000000e+00");
    EXPECT_EQ(power->maximum_text.at, (PlotPoint{10, 10}));
}

TEST(FftPlot, TooSmallRectangleDrawsNothing) {
    const std::vector<double> values(64, 0.0);
    EXPECT_FALSE(LayoutFftPlot({0, 0, 100, 300}, 32, true, values, 1.0));
    EXPECT_FALSE(LayoutFftPlot({0, 0, 300, 100}, 32, true, values, 1.0));
    EXPECT_TRUE(LayoutFftPlot({0, 0, 101, 101}, 32, true, values, 1.0));
}

TEST(FftPlot, NoCurveBeforeTheFirstRun) {
    const std::vector<double> values(64, 0.0);
    const auto plot = LayoutFftPlot(kBounds, 32, false, values, 0.0);
    ASSERT_TRUE(plot);
    EXPECT_TRUE(plot->curve.empty());
    EXPECT_EQ(plot->vertical_grid.size(), 21u);
}

TEST(FftPlot, MagnitudeCurveScalesToTheMaximum) {
    std::vector<double> values(32, 0.0);
    values[0] = 8.0;
    values[1] = 2.0;
    const auto plot = LayoutFftPlot(kBounds, 32, false, values, 8.0);
    ASSERT_TRUE(plot);
    ASSERT_EQ(plot->curve.size(), 32u);
    EXPECT_EQ(plot->curve[0], (PlotPoint{10, 30}));
    EXPECT_EQ(plot->curve[1], (PlotPoint{22, 180}));    // 400/32 = 12.5 -> 22
    EXPECT_EQ(plot->curve[31], (PlotPoint{397, 230}));  // 31*12.5 + 10 = 397.5
}

// -140 dB everywhere: the values lie below -max/20 only, so the base line is
// the top and every point lands on the bottom edge.
TEST(FftPlot, FloorPowerSpectrumLiesOnTheBottom) {
    const std::vector<double> values(16, -140.0);
    const auto plot = LayoutFftPlot(kBounds, 32, true, values, 140.0);
    ASSERT_TRUE(plot);
    ASSERT_EQ(plot->curve.size(), 16u);
    for (const PlotPoint& p : plot->curve) {
        EXPECT_EQ(p.y, 230);
    }
    EXPECT_EQ(plot->curve[1].x, 35);  // 400/16 = 25
}

struct BaseLineCase {
    std::vector<double> values;
    double maximum;
    PowerScale expected;
};

void PrintTo(const BaseLineCase& c, std::ostream* os) {
    *os << "base " << c.expected.base << ", scale " << c.expected.scale;
}

class PowerBaseLine : public ::testing::TestWithParam<BaseLineCase> {};

TEST_P(PowerBaseLine, ChoosesBaseAndScale) {
    const BaseLineCase& c = GetParam();
    const PowerScale s = ChoosePowerScale(c.values, c.maximum, {10, 30, 410, 231});
    EXPECT_EQ(s.base, c.expected.base);
    EXPECT_DOUBLE_EQ(s.scale, c.expected.scale);
}

std::string BaseLineCaseName(const ::testing::TestParamInfo<BaseLineCase>& param_info) {
    const char* const names[] = {"BothSides", "AboveOnly", "BelowOnly", "Neither"};
    return names[param_info.index];
}

// H = 201: H div 2 = 100. Y = max/20 = 1 for max 20.
INSTANTIATE_TEST_SUITE_P(
    ThreeCases, PowerBaseLine,
    ::testing::Values(BaseLineCase{{20.0, -5.0}, 20.0, {100 / 20.0, 130}},  // both sides
                      BaseLineCase{{20.0, 0.5}, 20.0, {201 / 20.0, 231}},   // above only
                      BaseLineCase{{-20.0, -0.5}, 20.0, {201 / 20.0, 30}},  // below only
                      BaseLineCase{{1.0, -1.0}, 20.0, {201 / 20.0, 130}}),  // neither
    BaseLineCaseName);

}  // namespace
}  // namespace md::fft
