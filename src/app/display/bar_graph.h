// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace md::display {

class LcdScreen;

struct BarScale {
    float maximum;
    float minimum;
    bool operator==(const BarScale&) const = default;
};

// Scale of the Basic screen's bar graph for the reading's decimals and function;
// none for any other combination.
std::optional<BarScale> BasicBarScale(int decimals, const std::string& function);

// Scale of the Relative and Peak screens' bar graph.
std::optional<BarScale> RelativePeakBarScale(int decimals, const std::string& function);

// Draws the analog bar graph across the LCD: base line, 11 major and 51 minor
// ticks, numbered labels, the unit text after the last label and a bar whose
// length follows `value`. The scale is unipolar for a minimum of 0 or more,
// bipolar otherwise, with every second label for minima of -500 and below. The
// unit and overload limit come from the screen's Reading; the selected font is
// left as it was found.
void DrawBarGraph(LcdScreen& screen, float maximum, float minimum, float value);

}  // namespace md::display
