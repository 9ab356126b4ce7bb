// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/statistics_rows.h"

#include "app/display/elapsed_clock.h"
#include "app/display/lcd_screen.h"
#include "app/display/screen_common.h"

namespace md::display {

namespace {

// Left edges of the label, value, unit and time columns. A text is narrowed to
// end this far before the next column, or before the glass's right edge.
constexpr int kColumns[] = {10, 80, 130, 165};
constexpr int kColumnGap = 5;
constexpr int kEdgeMargin = 2;

int RoomFrom(const LcdScreen& screen, int x) {
    return screen.width() - kEdgeMargin - x;
}

}  // namespace

void DrawStatisticsRow(LcdScreen& screen, int row, const StatisticsRow& content) {
    const int y = RowY(screen, row);
    const std::string* texts[] = {&content.label, &content.value, &content.unit, &content.time};
    for (int column = 0; column < 4; ++column) {
        const int x = kColumns[column];
        const int room = column < 3 ? kColumns[column + 1] - kColumnGap - x : RoomFrom(screen, x);
        screen.drawTextWithin(x, y, *texts[column], room);
    }
}

void DrawStartLine(LcdScreen& screen) {
    protocol::Reading& r = screen.reading();
    r.peak_date_text = ReadingStartText(r);
    const int y = RowY(screen, 3);
    screen.drawText(60, y, std::string("Start:"));
    screen.drawTextWithin(100, y, r.peak_date_text, RoomFrom(screen, 100));
}

}  // namespace md::display
