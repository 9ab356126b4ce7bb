// SPDX-License-Identifier: GPL-3.0-or-later
// What each mode screen draws below the common part, at the pixels that matter,
// and what the screens change in the panel's copy of the reading.
#include "app/display/lcd_screen.h"
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"
#include "app/display/screen_common.h"
#include "screen_fixtures.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace md::test {
namespace {

using display::LcdScreen;
// Texts in the small font at x; one with a room is narrowed to fit it.
struct PlacedText {
    int x;
    std::string text;
    int room = 0;
};
using Texts = std::vector<PlacedText>;

// Row `row` of a screen's lower area must show exactly `texts`.
void ExpectRow(const QImage& lcd, int row, const Texts& texts) {
    QRect band;
    const QImage expected = DrawExpectedLcd([&](display::LcdScreen& screen) {
        const int y = display::RowY(screen, row);
        for (const auto& [x, text, room] : texts) {
            if (room > 0)
                screen.drawTextWithin(x, y, text, room);
            else
                screen.drawText(x, y, text);
        }
        band = QRect(0, y, screen.width(), screen.smallLineHeight());
    });
    EXPECT_EQ(DifferingPixels(lcd, expected, band), 0) << "row " << row;
}

TEST(MaxMinAvgScreen, RowsInTheirColumnsAndStartLineFromTheMeterClock) {
    protocol::Reading r = SampleReading(protocol::DisplayMode::MaxMinAvg);
    r.sub1_value = 7;  // maximum above the 6 V limit
    const QImage lcd = RenderLcd(EventFor(protocol::DisplayMode::MaxMinAvg, r));
    ExpectRow(lcd, 0, {{10, "Mininum"}, {80, "3.105"}, {130, "VDC", 30}, {165, "00:03:05"}});
    ExpectRow(lcd, 2, {{10, "Maxinum"}, {80, "OL"}, {130, "VDC", 30}, {165, "00:12:40"}});
    // The 12-hour start time is narrowed to end two pixels inside the glass.
    ExpectRow(lcd, 3, {{60, "Start:"}, {100, "12/31/25 11:30:00 AM", lcd.width() - 102}});
}

// Wide units, values and a 12-hour start time are narrowed into their columns:
// the last pixels before the next column and the glass's right edge stay blank.
TEST(MaxMinAvgScreen, WideTextsKeepClearOfTheNextColumnAndTheEdge) {
    protocol::Reading r = SampleReading(protocol::DisplayMode::MaxMinAvg);
    r.sub1_unit = r.sub2_unit = r.sub3_unit = "mVDC";
    r.sub1_value = r.sub2_value = r.sub3_value = -3888.8f;
    r.ol_value = 1e6f;
    r.sub1_decimals = r.sub2_decimals = r.sub3_decimals = 4;
    const QImage lcd = RenderLcd(EventFor(protocol::DisplayMode::MaxMinAvg, r));
    int line_height = 0;
    DrawExpectedLcd([&](display::LcdScreen& screen) { line_height = screen.smallLineHeight(); });
    const auto blank = [&](int row, int from, int to) {
        const int y = lcd.height() / 2 + row * line_height;
        for (int x = from; x < to; ++x) {
            for (int dy = 0; dy < line_height; ++dy) {
                if (qGray(lcd.pixel(x, y + dy)) < qGray(display::kLcdColour.rgb()) - 40)
                    return false;
            }
        }
        return true;
    };
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(blank(row, 127, 130)) << "value runs into the unit, row " << row;
        EXPECT_TRUE(blank(row, 162, 165)) << "unit runs into the time, row " << row;
        EXPECT_TRUE(blank(row, lcd.width() - 2, lcd.width())) << "row " << row;
    }
    EXPECT_TRUE(blank(3, lcd.width() - 2, lcd.width())) << "start time runs off the glass";
}

TEST(MaxMinAvgScreen, UnsetMeterDateIsCorrectedInThePanelCopy) {
    protocol::Reading r = SampleReading(protocol::DisplayMode::MaxMinAvg);
    r.month = 0;
    display::CLeftDlg panel;
    panel.applyReading(EventFor(protocol::DisplayMode::MaxMinAvg, r));
    EXPECT_EQ(panel.reading().month, 1);
    EXPECT_EQ(panel.reading().day, 1);
    EXPECT_EQ(panel.reading().peak_date_text, "01/01/25 11:30:00 AM");
    EXPECT_EQ(panel.displayMode(), 2);
}

TEST(PeakScreen, PeakRowsDropTheSignalKindAndOnlyTheAverageKeepsIt) {
    protocol::Reading r = SampleReading(protocol::DisplayMode::Peak);
    r.unit = r.sub1_unit = r.sub2_unit = r.sub3_unit = "mVAC";
    r.sub2_value = -70;  // peak minimum below -ol_value
    const QImage lcd = RenderLcd(EventFor(protocol::DisplayMode::Peak, r));
    ExpectRow(lcd, 0, {{10, "PeakMax"}, {80, "14.14"}, {130, "mV"}, {165, "00:00:12"}});
    ExpectRow(lcd, 1, {{10, "Average"}, {80, "10.01"}, {130, "mVAC", 30}, {165, "00:01:00"}});
    ExpectRow(lcd, 2, {{10, "PeakMin"}, {80, "OL"}, {130, "mV"}, {165, "00:00:31"}});
}

TEST(PeakScreen, CrestFactorLayoutReplacesTheRows) {
    protocol::Reading r = SampleReading(protocol::DisplayMode::Peak);
    r.flag_c = true;
    r.function = "HZ";  // no bar graph for this function, so row 1 stands alone
    const QImage lcd = RenderLcd(EventFor(protocol::DisplayMode::Peak, r));
    ExpectRow(lcd, 1, {{100, "1.4"}, {150, "Crest Factor"}});
    ExpectRow(lcd, 3, {});
}

TEST(RelativeScreen, PercentDisplayHasNoUnitImageNoRelMarkButManualRange) {
    protocol::Reading r = SampleReading(protocol::DisplayMode::Relative);
    r.flag_c = true;
    r.rel_reference = -2;
    r.rel_value = 1;
    r.flag_b = true;  // automatic range, still shown as manual on this screen
    const QImage lcd = RenderLcd(EventFor(protocol::DisplayMode::Relative, r));

    int slot_y = 0;
    const QImage expected = DrawExpectedLcd([&](display::LcdScreen& screen) {
        slot_y = screen.smallLineHeight() + 3;
        screen.drawImage(5, slot_y, display::art::kManualRange);
        screen.selectFont(display::LcdScreen::Font::Big);
        const std::string text = "50.0";
        const int width = screen.textWidth(text);
        const int y = screen.height() / 2 - screen.lineHeight();
        screen.drawText(screen.width() / 2 - width / 2, y, text);
        screen.drawText(screen.width() / 2 + width / 2 + 10, y, std::string("%"));
    });
    // Annunciator row (range, REL slot, unit corner) and the main text with its "%".
    EXPECT_EQ(DifferingPixels(lcd, expected, QRect(0, slot_y, lcd.width(), 25)), 0);
    const int main_top = lcd.height() / 2 - 37;
    EXPECT_EQ(DifferingPixels(lcd, expected, QRect(0, main_top, lcd.width(), 30)), 0);
}

TEST(RelativeScreen, OverRangeReferenceShowsOLAndTheDeltaMark) {
    protocol::Reading r = SampleReading(protocol::DisplayMode::Relative);
    r.rel_reference = 7;  // above the 6 V limit
    display::CLeftDlg panel;
    panel.applyReading(EventFor(protocol::DisplayMode::Relative, r));
    const QImage lcd = LcdOf(panel);
    ExpectRow(lcd, 2, {{100, "1.234"}, {180, "VDC"}});

    const QImage delta = DrawExpectedLcd([](display::LcdScreen& screen) {
        screen.drawImage(screen.width() - 30, screen.height() / 2 - 35, display::art::kDelta);
    });
    const QRect corner(lcd.width() - 30, lcd.height() / 2 - 35, 25, 25);
    EXPECT_EQ(DifferingPixels(lcd, delta, corner), 0);
}

TEST(SecondLineScreens, EachShowsItsSecondReading) {
    protocol::Reading dcac = SampleReading(protocol::DisplayMode::DcAc);
    ExpectRow(RenderLcd(EventFor(protocol::DisplayMode::DcAc, dcac)), 2,
              {{100, "0.127"}, {180, "VDC"}});
    dcac.dcac_kind = 2;  // combined reading: no second line
    ExpectRow(RenderLcd(EventFor(protocol::DisplayMode::DcAc, dcac)), 2, {});

    protocol::Reading dual = SampleReading(protocol::DisplayMode::AcDual);
    dual.second_value = 99.995f;
    ExpectRow(RenderLcd(EventFor(protocol::DisplayMode::AcDual, dual)), 2,
              {{100, "100.00"}, {180, "Hz"}});
    dual.second_value = 100;
    ExpectRow(RenderLcd(EventFor(protocol::DisplayMode::AcDual, dual)), 2,
              {{100, "OL"}, {180, "Hz"}});

    protocol::Reading frequency = SampleReading(protocol::DisplayMode::Frequency);
    ExpectRow(RenderLcd(EventFor(protocol::DisplayMode::Frequency, frequency)), 2,
              {{100, "49.87"}, {180, "%"}});
    frequency.flag_c = true;
    frequency.duty = 25;
    ExpectRow(RenderLcd(EventFor(protocol::DisplayMode::Frequency, frequency)), 2,
              {{100, "5.00"}, {180, "ms"}});
}

TEST(SecondLineScreens, FrequencySpecialFunctionTurnsTheDialAndDrawsNoSecondLine) {
    protocol::Reading r = SampleReading(protocol::DisplayMode::Frequency);
    r.flag_e = true;
    display::CLeftDlg panel;
    panel.applyReading(EventFor(protocol::DisplayMode::Frequency, r, 5));
    EXPECT_EQ(panel.dialPosition(), 10);
    EXPECT_EQ(panel.displayMode(), 7);
    ExpectRow(LcdOf(panel), 2, {});
}

}  // namespace
}  // namespace md::test
