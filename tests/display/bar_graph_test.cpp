// SPDX-License-Identifier: GPL-3.0-or-later
// The bar graph: which scale each reading gets, and where the bar ends for the
// readings at and beyond the ends of the scale.
#include "app/display/bar_graph.h"
#include "app/display/lcd_screen.h"
#include "app/display/panel_geometry.h"
#include "screen_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace md::display {
namespace {

struct ScaleCase {
    int decimals;
    const char* function;
    std::optional<display::BarScale> basic;
    std::optional<display::BarScale> relative_peak;
};

class ScaleChoice : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleChoice, BasicAndRelativePeakTables) {
    const ScaleCase c = GetParam();
    EXPECT_EQ(display::BasicBarScale(c.decimals, c.function), c.basic);
    EXPECT_EQ(display::RelativePeakBarScale(c.decimals, c.function), c.relative_peak);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ScaleChoice,
    ::testing::Values(ScaleCase{4, "VAC", display::BarScale{5, 0}, display::BarScale{5, 0}},
                      ScaleCase{4, "uADC", display::BarScale{5, -5}, display::BarScale{5, -5}},
                      ScaleCase{3, "AAC", display::BarScale{10, 0}, display::BarScale{50, 0}},
                      ScaleCase{3, "ADC", display::BarScale{10, -10}, display::BarScale{50, -50}},
                      ScaleCase{3, "mVDC", display::BarScale{50, -50}, display::BarScale{50, -50}},
                      ScaleCase{2, "Diode", display::BarScale{500, 0}, display::BarScale{500, 0}},
                      ScaleCase{1, "uAAC", display::BarScale{5000, 0}, display::BarScale{1000, 0}},
                      ScaleCase{1, "uADC", display::BarScale{5000, -5000},
                                display::BarScale{1000, -1000}},
                      ScaleCase{1, "Diode", display::BarScale{1000, 0}, std::nullopt},
                      ScaleCase{0, "VDC", std::nullopt, std::nullopt},
                      ScaleCase{5, "VDC", std::nullopt, std::nullopt},
                      ScaleCase{3, "HZ", std::nullopt, std::nullopt},
                      ScaleCase{3, "TEMP", std::nullopt, std::nullopt}));

// Columns of the LCD (231 wide) where the bar (RGB 60,60,60) covers the middle
// row of the 5-pixel bar, as [first, last]; an empty range when there is no bar.
struct BarExtent {
    int first = -1;
    int last = -1;
    bool operator==(const BarExtent&) const = default;
};

BarExtent DrawnBar(float maximum, float minimum, float value, float ol_value = 1e6f) {
    const QImage lcd = test::DrawExpectedLcd([&](display::LcdScreen& screen) {
        screen.reading().ol_value = ol_value;
        screen.reading().unit = "VDC";
        display::DrawBarGraph(screen, maximum, minimum, value);
    });
    const int bar_row = lcd.height() / 2 - 3;
    BarExtent extent;
    for (int x = 0; x < lcd.width(); ++x) {
        if (lcd.pixelColor(x, bar_row) != display::kStripColour)
            continue;
        if (extent.first < 0)
            extent.first = x;
        extent.last = x;
    }
    return extent;
}

// With w = 231: the scale runs from trunc(2w/15) = 30 over 11w/15 = 169.4 pixels,
// its centre at trunc(w/2) = 115.
TEST(BarGraphExtent, AboveTheMaximumFillsTheWholeScale) {
    EXPECT_EQ(DrawnBar(5, 0, 7.5f), (BarExtent{30, 198}));
    EXPECT_EQ(DrawnBar(5, 0, 5), (BarExtent{30, 198}));
    EXPECT_EQ(DrawnBar(50, 0, 25), (BarExtent{30, 113}));
    // Above the overload limit, though inside the scale: full as well.
    EXPECT_EQ(DrawnBar(50, 0, 30, 20), (BarExtent{30, 198}));
}

TEST(BarGraphExtent, BipolarBarGrowsFromTheCentre) {
    EXPECT_EQ(DrawnBar(5, -5, 0), BarExtent{});  // width 0 at the centre: nothing
    EXPECT_EQ(DrawnBar(5, -5, 9), (BarExtent{115, 198}));
    EXPECT_EQ(DrawnBar(5, -5, -9), (BarExtent{31, 114}));  // whole left half
    EXPECT_EQ(DrawnBar(5, -5, -2.5f), (BarExtent{73, 114}));
    EXPECT_EQ(DrawnBar(50, -50, -30, 20), (BarExtent{31, 114}));
    // Scales of -500 and wider ignore the overload limit.
    EXPECT_EQ(DrawnBar(500, -500, 250, 100), (BarExtent{115, 156}));
}

TEST(BarGraphExtent, NegativeOrInvalidReadingOnUnipolarScaleDrawsNoBar) {
    EXPECT_EQ(DrawnBar(5, 0, -1), BarExtent{});
    EXPECT_EQ(DrawnBar(5, 0, std::numeric_limits<float>::quiet_NaN()), BarExtent{});
}

TEST(BarGraph, ZeroOnBipolarScaleStillDrawsTheScaleAndLeavesTheFontAlone) {
    display::LcdScreen::Font after = display::LcdScreen::Font::Scale;
    const QImage lcd = test::DrawExpectedLcd([&](display::LcdScreen& screen) {
        screen.selectFont(display::LcdScreen::Font::Small);
        display::DrawBarGraph(screen, 5, -5, 0);
        after = screen.selectedFont();
    });
    EXPECT_EQ(after, display::LcdScreen::Font::Small);
    const int yc = lcd.height() / 2;
    // Base line from 30 to trunc(13w/15) = 200; major ticks 8 long at 30, 115 (the
    // centre) and trunc(10w * 11/150 + 2w/15) = 200; the first minor tick 5 long at 34.
    EXPECT_EQ(lcd.pixelColor(29, yc), display::kLcdColour);
    EXPECT_EQ(lcd.pixelColor(30, yc + 7), display::kLcdTextColour);
    EXPECT_EQ(lcd.pixelColor(115, yc + 7), display::kLcdTextColour);
    EXPECT_EQ(lcd.pixelColor(200, yc + 7), display::kLcdTextColour);
    EXPECT_EQ(lcd.pixelColor(201, yc), display::kLcdColour);
    EXPECT_EQ(lcd.pixelColor(34, yc + 4), display::kLcdTextColour);
    EXPECT_EQ(lcd.pixelColor(34, yc + 5), display::kLcdColour);
    EXPECT_EQ(lcd.pixelColor(36, yc + 1), display::kLcdColour);
}

// The unit follows the last label, so a wider last label pushes it right.
TEST(BarGraph, UnitTextFollowsTheLastLabelWidth) {
    const auto unit_left_edge = [](float maximum, float minimum) {
        const QImage with_unit = test::DrawExpectedLcd([&](display::LcdScreen& screen) {
            screen.reading().unit = "VDC";
            display::DrawBarGraph(screen, maximum, minimum, 0);
        });
        const QImage without_unit = test::DrawExpectedLcd([&](display::LcdScreen& screen) {
            display::DrawBarGraph(screen, maximum, minimum, 0);
        });
        for (int x = 0; x < with_unit.width(); ++x) {
            for (int y = 0; y < with_unit.height(); ++y) {
                if (with_unit.pixel(x, y) != without_unit.pixel(x, y))
                    return x;
            }
        }
        return -1;
    };
    const int after_five = unit_left_edge(5, 0);
    const int after_five_thousand = unit_left_edge(5000, 0);
    ASSERT_GT(after_five, 200);
    EXPECT_GT(after_five_thousand, after_five + 5);
}

// Columns of the label row (under the major ticks) that carry ink.
std::vector<bool> InkedLabelColumns(const QImage& lcd) {
    const int top = lcd.height() / 2 + 8;
    std::vector<bool> inked(lcd.width(), false);
    for (int x = 0; x < lcd.width(); ++x) {
        for (int y = top; y < top + 12 && y < lcd.height(); ++y) {
            if (qGray(lcd.pixel(x, y)) < qGray(display::kLcdColour.rgb()) - 40)
                inked[x] = true;
        }
    }
    return inked;
}

// The widest scale texts: ten two- and three-character labels, and a unit after
// a wide last label.
TEST(BarGraph, LabelsStayApartAndTheUnitEndsInsideTheGlass) {
    struct Case {
        float maximum;
        float minimum;
        int labels;
        const char* unit;
    };
    for (const Case c : {Case{50, -50, 11, "VDC"}, Case{10, -10, 11, "ADC"},
                         Case{5000, 0, 6, "uAAC"}, Case{1000, -1000, 6, "mVDC"}}) {
        SCOPED_TRACE(c.unit);
        const QImage lcd = test::DrawExpectedLcd([&](display::LcdScreen& screen) {
            screen.reading().unit = c.unit;
            display::DrawBarGraph(screen, c.maximum, c.minimum, 0);
        });
        const std::vector<bool> inked = InkedLabelColumns(lcd);
        // Midway between neighbouring labels' centres there is a blank column.
        const double step = lcd.width() * 11.0 / 15 / (c.labels - 1);
        for (int k = 0; k + 1 < c.labels; ++k) {
            const double mid = lcd.width() * 2.0 / 15 + (k + 0.5) * step;
            bool gap = false;
            for (int x = static_cast<int>(mid - step / 6); x <= mid + step / 6 && !gap; ++x)
                gap = !inked[x];
            EXPECT_TRUE(gap) << "labels " << k << " and " << k + 1 << " run together";
        }
        // The unit is drawn, and ends before the last two columns.
        EXPECT_TRUE(std::any_of(inked.begin() + 205, inked.end(), [](bool b) { return b; }));
        EXPECT_FALSE(inked[lcd.width() - 1] || inked[lcd.width() - 2]);
    }
}

}  // namespace
}  // namespace md::display
