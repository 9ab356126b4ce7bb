// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/bar_graph.h"
#include "app/display/lcd_screen.h"
#include "app/display/lcd_text.h"
#include "app/display/panel_artwork.h"
#include "app/display/screen_common.h"
#include "app/display/screens.h"
#include "app/display/statistics_rows.h"

namespace md::display {

namespace {

void DrawCrestFactor(LcdScreen& screen, int decimals) {
    const protocol::Reading& r = screen.reading();
    const int y = RowY(screen, 1);
    screen.drawText(100, y, CrestFactorText(r.sub1_value, r.sub2_value, r.value));
    screen.drawText(150, y, std::string("Crest Factor"));
    if (const auto scale = RelativePeakBarScale(decimals, r.function)) {
        DrawBarGraph(screen, scale->maximum, scale->minimum, r.value);
    }
}

void DrawPeakRows(LcdScreen& screen) {
    const protocol::Reading& r = screen.reading();
    // Peaks are over range in either direction; the average only above.
    const auto peak_text = [&](float v, int d) {
        return v > r.ol_value || v < -r.ol_value ? std::string("OL") : FormatFixed(v, d);
    };
    const std::string average =
        r.sub3_value > r.ol_value ? std::string("OL") : FormatFixed(r.sub3_value, r.sub3_decimals);
    // The peak rows show the unit without its signal kind ("mV" for "mVAC").
    DrawStatisticsRow(screen, 0,
                      {"PeakMax", peak_text(r.sub1_value, r.sub1_decimals),
                       DropLastTwoCharacters(r.sub1_unit), r.sub1_time});
    DrawStatisticsRow(screen, 1, {"Average", average, r.sub3_unit, r.sub3_time});
    DrawStatisticsRow(screen, 2,
                      {"PeakMin", peak_text(r.sub2_value, r.sub2_decimals),
                       DropLastTwoCharacters(r.sub2_unit), r.sub2_time});
    DrawStartLine(screen);
}

}  // namespace

void DrawPeakScreen(LcdScreen& screen, const std::string& unit, float value, int decimals) {
    const protocol::Reading& r = screen.reading();
    ScreenStyle style;
    style.header = ScreenStyle::Header::ElapsedClock;
    style.unit_image = ScreenStyle::UnitImage::EntryOnly;
    style.mode_annunciator = art::kPeak;
    style.hold_offset = 10;
    ComposeCommon(screen, MainReadingText(value, r.ol_value, decimals), unit, style);
    if (r.flag_c) {
        DrawCrestFactor(screen, decimals);
    } else {
        DrawPeakRows(screen);
    }
}

}  // namespace md::display
