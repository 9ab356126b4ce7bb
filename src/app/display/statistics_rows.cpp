#include "display/statistics_rows.h"

#include "display/elapsed_clock.h"
#include "display/lcd_screen.h"
#include "display/screen_common.h"

namespace md::display {

void DrawStatisticsRow(LcdScreen& screen, int row, const StatisticsRow& content) {
    const int y = RowY(screen, row);
    screen.drawText(10, y, content.label);
    screen.drawText(80, y, content.value);
    screen.drawText(130, y, content.unit);
    screen.drawText(165, y, content.time);
}

void DrawStartLine(LcdScreen& screen) {
    Reading& r = screen.reading();
    r.peak_date_text = ReadingStartText(r);
    const int y = RowY(screen, 3);
    screen.drawText(60, y, std::string("Start:"));
    screen.drawText(100, y, r.peak_date_text);
}

}  // namespace md::display
