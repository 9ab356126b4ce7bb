// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/fft_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace md::fft {

namespace {

constexpr int kVerticalLines = 21;
constexpr int kHorizontalLines = 11;

int Trunc(double value) {
    return static_cast<int>(std::trunc(value));
}

std::string Format(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::vector<PlotPoint> MagnitudeCurve(const PlotRect& a, int size, std::span<const double> values,
                                      double maximum) {
    const double w = a.right - a.left;
    const double h = a.bottom - a.top;
    std::vector<PlotPoint> curve;
    for (int k = 0; k < size && k < static_cast<int>(values.size()); ++k) {
        curve.push_back({Trunc(k * w / size + a.left), Trunc(a.bottom - values[k] * h / maximum)});
    }
    return curve;
}

std::vector<PlotPoint> PowerCurve(const PlotRect& a, int size, std::span<const double> values,
                                  double maximum) {
    const int n = std::min(size / 2, static_cast<int>(values.size()));
    values = values.first(static_cast<std::size_t>(n));
    const PowerScale scale = ChoosePowerScale(values, maximum, a);
    const double w = a.right - a.left;
    std::vector<PlotPoint> curve;
    curve.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int k = 0; k < n; ++k) {
        curve.push_back({Trunc(k * w / n + a.left), Trunc(scale.base - values[k] * scale.scale)});
    }
    return curve;
}

}  // namespace

PowerScale ChoosePowerScale(std::span<const double> values, double maximum, const PlotRect& area) {
    const int h = area.bottom - area.top;
    const double limit = std::abs(maximum) / 20.0;
    bool above = false;
    bool below = false;
    for (double v : values) {
        above = above || v > limit;
        below = below || v < -limit;
    }
    if (above && below) {
        return {(h / 2) / maximum, area.top + h / 2};
    }
    const double scale = h / maximum;
    if (above) {
        return {scale, area.bottom};
    }
    if (below) {
        return {scale, area.top};
    }
    return {scale, area.top + h / 2};
}

std::optional<FftPlot> LayoutFftPlot(const PlotRect& bounds, int size, bool power,
                                     std::span<const double> values, double maximum) {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width <= 100 || height <= 100) {
        return std::nullopt;
    }
    FftPlot plot;
    plot.title = {{bounds.left + width / 2 - 40, bounds.top}, "FFT Graph"};
    const PlotRect a{bounds.left + 10, bounds.top + 30, bounds.right - 10, bounds.bottom - 30};
    plot.area = a;
    const double w = a.right - a.left;
    const double h = a.bottom - a.top;
    // The axis runs to N/2 bins for the power spectrum and to 2N for the magnitudes.
    const double axis_end = power ? size / 2 : 2.0 * size;
    for (int k = 0; k < kVerticalLines; ++k) {
        const double x = k * w / (kVerticalLines - 1) + a.left;
        const int xi = Trunc(x);
        plot.vertical_grid.push_back({{xi, a.top}, {xi, a.bottom}});
        plot.axis_labels.push_back(
            {{Trunc(xi - 10), a.bottom + 5}, Format("%d", Trunc(k * axis_end / 20))});
    }
    for (int k = 0; k < kHorizontalLines; ++k) {
        const int y = Trunc(k * h / (kHorizontalLines - 1) + a.top);
        plot.horizontal_grid.push_back({{a.left, y}, {a.right, y}});
    }
    plot.maximum_text = {{a.left, a.top - 20}, Format("%e", maximum)};
    if (maximum != 0.0) {
        plot.curve =
            power ? PowerCurve(a, size, values, maximum) : MagnitudeCurve(a, size, values, maximum);
    }
    return plot;
}

}  // namespace md::fft
