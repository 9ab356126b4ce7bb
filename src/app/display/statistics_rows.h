// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace md::display {

class LcdScreen;

// One row of the MaxMinAvg and Peak statistics: label, value, unit and the time
// the meter took it, in their columns.
struct StatisticsRow {
    std::string label;
    std::string value;
    std::string unit;
    std::string time;
};

void DrawStatisticsRow(LcdScreen& screen, int row, const StatisticsRow& content);

// Row 3: "Start:" and the date and time the statistics started, from the
// Reading's own clock; the text is also kept in the Reading's peak_date_text.
void DrawStartLine(LcdScreen& screen);

}  // namespace md::display
