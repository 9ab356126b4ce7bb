#include "display/bar_graph.h"
#include "display/lcd_screen.h"
#include "display/lcd_text.h"
#include "display/screen_common.h"
#include "display/screens.h"

namespace md::display {

void DrawBasicScreen(LcdScreen& screen, const std::string& unit, float value, int decimals) {
    const Reading& r = screen.reading();
    ComposeCommon(screen, MainReadingText(value, r.ol_value, decimals), unit, ScreenStyle{});
    if (const auto scale = BasicBarScale(decimals, r.function)) {
        DrawBarGraph(screen, scale->maximum, scale->minimum, value);
    }
}

}  // namespace md::display
