// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace md::recordings {

struct YRange {
    double max = 0;
    double min = 0;

    bool operator==(const YRange&) const = default;
};

// The Y range a live recording snaps to for a function shown with `decimals`
// digits, or nothing when the function or the decimals have no preset.
std::optional<YRange> YPreset(const std::string& function, int decimals);

// A full-range Y window around [min, max] with a tenth of the span (at least
// 0.01) as margin on each side.
YRange PaddedYRange(double maximum, double minimum);

// The graph settings' automatic Y range: the statistics' span widened by a
// tenth on each side, or by 0.01 when maximum and minimum are equal.
YRange AutomaticYRange(double maximum, double minimum);

}  // namespace md::recordings
