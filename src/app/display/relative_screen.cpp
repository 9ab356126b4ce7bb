// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/bar_graph.h"
#include "app/display/lcd_screen.h"
#include "app/display/lcd_text.h"
#include "app/display/panel_artwork.h"
#include "app/display/screen_common.h"
#include "app/display/screens.h"

namespace md::display {

namespace {

std::string MainText(const protocol::Reading& r, float value, int decimals) {
    if (r.flag_c)
        return RelativePercentText(r.rel_value, r.rel_reference);
    if (value > r.ol_value || r.rel_reference > r.ol_value)
        return "OL";
    return FormatFixed(r.rel_value, decimals);
}

// The unit at x = 180 of a row: the degree symbols as pictures, other units as text.
void DrawRowUnit(LcdScreen& screen, int y, const std::string& unit) {
    if (unit == "\u2109") {
        screen.drawImage(180, y, art::kDegreeF);
    } else if (unit == "\u2103") {
        screen.drawImage(180, y, art::kDegreeC);
    } else {
        screen.drawText(180, y, unit);
    }
}

}  // namespace

void DrawRelativeScreen(LcdScreen& screen, const std::string& unit, float value, int decimals) {
    const protocol::Reading& r = screen.reading();
    const bool percent = r.flag_c;
    ScreenStyle style;
    style.unit_image =
        percent ? ScreenStyle::UnitImage::None : ScreenStyle::UnitImage::RelativeVolt;
    style.range = ScreenStyle::RangeAnnunciator::Manual;
    style.mode_annunciator = percent ? 0 : art::kRel;
    style.main_suffix = percent ? "%" : nullptr;
    ComposeCommon(screen, MainText(r, value, decimals), unit, style);

    const auto limited = [&](float v) {
        return v > r.ol_value ? std::string("OL") : FormatFixed(v, decimals);
    };
    const int reference_y = RowY(screen, 1);
    screen.drawText(30, reference_y, std::string("Reference"));
    screen.drawText(100, reference_y, limited(r.rel_reference));
    DrawRowUnit(screen, reference_y, unit);
    const int value_y = RowY(screen, 2);
    screen.drawText(100, value_y, limited(value));
    DrawRowUnit(screen, value_y, unit);

    if (const auto scale = RelativePeakBarScale(decimals, r.function)) {
        DrawBarGraph(screen, scale->maximum, scale->minimum, value);
    }
    if (!percent)
        screen.drawImage(screen.width() - 25 - 5, screen.height() / 2 - 35, art::kDelta);
}

}  // namespace md::display
