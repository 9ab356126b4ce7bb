// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace md::fft {

// Pixel geometry of the analysis dialog's plot, computed without a window so
// that the dialog only draws what these functions return.
struct PlotRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct PlotPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PlotPoint&) const = default;
};

struct PlotLine {
    PlotPoint from;
    PlotPoint to;
};

struct PlotText {
    PlotPoint at;
    std::string text;
};

// Vertical mapping of the power spectrum: y = base - value * scale.
struct PowerScale {
    double scale = 0.0;
    int base = 0;
};

struct FftPlot {
    PlotText title;                         // "FFT Graph"
    PlotRect area;                          // the plot area inside the rectangle
    std::vector<PlotLine> vertical_grid;    // 21 dotted lines
    std::vector<PlotText> axis_labels;      // one per vertical line
    std::vector<PlotLine> horizontal_grid;  // 11 dotted lines
    PlotText maximum_text;                  // the spectrum maximum, "%e"
    std::vector<PlotPoint> curve;           // joined by line segments
};

// Chooses the base line and scale of the power spectrum from its N/2 values:
// centred when the values reach beyond |maximum|/20 on both sides, at the bottom
// when only above, at the top when only below, centred with the full scale
// when neither.
PowerScale ChoosePowerScale(std::span<const double> values, double maximum, const PlotRect& area);

// Lays out the plot of one spectrum in the rectangle `bounds`. `values` are the
// N magnitudes (power = false) or the N/2 dB values (power = true); `maximum` is
// the spectrum maximum of the last Run. Returns nothing when the rectangle is
// not more than 100 pixels wide and high. While the maximum is 0 (no Run yet)
// the grid is laid out without a curve.
std::optional<FftPlot> LayoutFftPlot(const PlotRect& bounds, int size, bool power,
                                     std::span<const double> values, double maximum);

}  // namespace md::fft
