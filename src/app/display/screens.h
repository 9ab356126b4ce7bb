// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace md::display {

class LcdScreen;

// The seven LCD screens, one per display mode of the meter. Each composes its
// complete screen in `screen` from its arguments and the screen's Reading.

// Basic: main reading, header, unit, annunciators and the bar graph.
void DrawBasicScreen(LcdScreen& screen, const std::string& unit, float value, int decimals);
// MaxMinAvg: minimum, average and maximum rows with their times, and the start line.
void DrawMaxMinAvgScreen(LcdScreen& screen, const std::string& unit, float value, int decimals);
// Relative: relative value (or percent), reference and value rows, bar graph.
void DrawRelativeScreen(LcdScreen& screen, const std::string& unit, float value, int decimals);
// Peak: crest factor with bar graph, or peak maximum, average and minimum rows.
void DrawPeakScreen(LcdScreen& screen, const std::string& unit, float value, int decimals);
// DcAc: the DC+AC reading, or the AC reading with the DC part on the second line.
void DrawDcAcScreen(LcdScreen& screen, const std::string& unit, int decimals);
// AcDual: the AC reading with the second reading (frequency) on the second line.
void DrawAcDualScreen(LcdScreen& screen, const std::string& unit, int decimals);
// Frequency: the frequency with duty cycle or pulse width on the second line.
void DrawFrequencyScreen(LcdScreen& screen, const std::string& unit);

}  // namespace md::display
