// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/elapsed_clock.h"
#include "app/display/lcd_screen.h"
#include "app/display/lcd_text.h"
#include "app/display/panel_artwork.h"
#include "app/display/screen_common.h"
#include "app/display/screens.h"
#include "app/display/statistics_rows.h"

namespace md::display {

void DrawMaxMinAvgScreen(LcdScreen& screen, const std::string& unit, float value, int decimals) {
    protocol::Reading& r = screen.reading();
    ScreenStyle style;
    style.header = ScreenStyle::Header::ElapsedClock;
    style.mode_annunciator = art::kMinMax;
    ComposeCommon(screen, MainReadingText(value, r.ol_value, decimals), unit, style);

    const auto value_text = [&](float v, int d) {
        return v > r.ol_value ? std::string("OL") : FormatFixed(v, d);
    };
    DrawStatisticsRow(
        screen, 0,
        {"Mininum", value_text(r.sub2_value, r.sub2_decimals), r.sub2_unit, r.sub2_time});
    DrawStatisticsRow(
        screen, 1,
        {"Average", value_text(r.sub3_value, r.sub3_decimals), r.sub3_unit, r.sub3_time});
    DrawStatisticsRow(
        screen, 2,
        {"Maxinum", value_text(r.sub1_value, r.sub1_decimals), r.sub1_unit, r.sub1_time});
    DrawStartLine(screen);
}

}  // namespace md::display
