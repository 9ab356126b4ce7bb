// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/bar_graph.h"
#include "app/display/lcd_screen.h"
#include "app/display/lcd_text.h"
#include "app/display/screen_common.h"
#include "app/display/screens.h"

namespace md::display {

void DrawBasicScreen(LcdScreen& screen, const std::string& unit, float value, int decimals) {
    const protocol::Reading& r = screen.reading();
    ComposeCommon(screen, MainReadingText(value, r.ol_value, decimals), unit, ScreenStyle{});
    if (const auto scale = BasicBarScale(decimals, r.function)) {
        DrawBarGraph(screen, scale->maximum, scale->minimum, value);
    }
}

}  // namespace md::display
