// SPDX-License-Identifier: GPL-3.0-or-later
// The screens whose lower area is one second line (row 2): DcAc, AcDual, Frequency.
#include "app/display/lcd_screen.h"
#include "app/display/lcd_text.h"
#include "app/display/screen_common.h"
#include "app/display/screens.h"

namespace md::display {

namespace {

// The three share everything above the second line.
ScreenStyle SecondLineStyle() {
    ScreenStyle style;
    style.unit_image = ScreenStyle::UnitImage::EntryOnly;
    style.hold_offset = 10;
    return style;
}

void DrawSecondLine(LcdScreen& screen, const std::string& value, const std::string& unit) {
    const int y = RowY(screen, 2);
    screen.drawText(100, y, value);
    screen.drawText(180, y, unit);
}

// The special function flag: the meter shows no second line and its dial stands
// on the special position.
constexpr int kSpecialDialPosition = 10;

}  // namespace

void DrawDcAcScreen(LcdScreen& screen, const std::string& unit, int decimals) {
    const protocol::Reading& r = screen.reading();
    const bool separate = r.dcac_kind == 3;  // AC and DC shown apart
    std::string main_text;
    if (separate) {
        main_text = r.dcac_first > r.ol_value ? std::string("OL")
                    : r.value < -r.ol_value   ? std::string("-OL")
                                              : FormatFixed(r.dcac_first, decimals);
    } else {
        main_text = r.value > r.ol_value ? std::string("OL") : FormatFixed(r.value, decimals + 1);
    }
    ComposeCommon(screen, main_text, unit, SecondLineStyle());
    if (separate)
        DrawSecondLine(screen, FormatFixed(r.dcac_second, decimals), r.dcac_second_unit);
}

void DrawAcDualScreen(LcdScreen& screen, const std::string& unit, int decimals) {
    const protocol::Reading& r = screen.reading();
    ComposeCommon(screen, MainReadingText(r.value, r.ol_value, decimals), unit, SecondLineStyle());
    DrawSecondLine(screen,
                   r.second_value >= 100 ? std::string("OL") : FormatFixed(r.second_value, 2),
                   r.second_unit);
}

void DrawFrequencyScreen(LcdScreen& screen, const std::string& unit) {
    protocol::Reading& r = screen.reading();
    ComposeCommon(screen, FrequencyText(r.value), unit, SecondLineStyle());
    if (r.flag_c) {
        const std::string width = PulseWidthText(r.duty, r.value, unit);
        if (!width.empty())
            DrawSecondLine(screen, width, "ms");
    } else if (r.flag_e) {
        screen.dialPosition() = kSpecialDialPosition;
    } else {
        DrawSecondLine(screen, FormatFixed(r.duty, 2), "%");
    }
}

}  // namespace md::display
