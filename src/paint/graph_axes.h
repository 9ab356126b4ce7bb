// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace md::paint {

// Scales and visible window of the trend graph, in recorded units (X: point
// numbers, Y: values). The visible window is x_view_min .. x_view_min +
// width_px * x_scale and y_view_min .. y_view_min + height_px * y_scale.
struct AxisSet {
    double x_scale = 1;  // points per pixel
    double y_scale = 1;  // values per pixel
    double x_max = 20;
    double y_max = 500;
    double x_min = 0;
    double y_min = -500;
    int width_px = 1;
    int height_px = 1;
    double x_view_min = 0;
    double y_view_min = -500;
};

// Plot area of a client area: 70-pixel side margins and 25-pixel top and
// bottom margins, never less than one pixel so that the scales stay finite.
int PlotWidth(int client_width);
int PlotHeight(int client_height);

// The axes of a new graph of the given client size: X 0..20, Y -500..500, the
// whole range visible.
AxisSet InitialAxes(int client_width, int client_height);

// A Y-axis label: the value with two decimals. A value that rounds to zero
// reads "0.00", never "-0.00".
std::string YAxisLabel(double value);

// The value a point is plotted at: overloads are drawn as spikes to the edges
// of the full range (500000 and above to the top, -500000 to the bottom).
double PlottedValue(double value, const AxisSet& axes);

// Pixel positions of points for one drawing: side and top margins, plot
// height and the scales of that drawing, the visible window of `axes`.
class PlotMapping {
  public:
    PlotMapping(const AxisSet& axes, int side_margin, int top_margin, int plot_height,
                double x_scale, double y_scale);

    int x(std::int64_t index) const;
    int y(double value) const;  // `value` as stored: the overload rule applies

  private:
    const AxisSet& axes_;
    int side_;
    int top_;
    int height_;
    double x_scale_;
    double y_scale_;
};

// X range maintenance before drawing `points` points. Without zoom the full
// range grows by a fifteenth at a time until the newest point fits; zoomed,
// a live recording whose newest point reached the right edge slides the
// window one point to the right. Returns the factor by which `x_scale` grew.
double MaintainXRange(AxisSet& axes, std::int64_t points, bool zoomed, bool slide);

// The point numbers a drawing of plot width `plot_width` at `x_scale` visits:
// [first, last) within [0, points).
struct PointSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
};
PointSpan VisiblePoints(const AxisSet& axes, int plot_width, double x_scale, std::int64_t points);

// New plot size; the visible spans stay the same.
void ResizeKeepingSpans(AxisSet& axes, int client_width, int client_height);
// The whole full range becomes visible at the given client size.
void ShowAllRange(AxisSet& axes, int client_width, int client_height);
// New full Y range, all of it visible.
void SetFullYRange(AxisSet& axes, double max, double min);
// After a logger load: X back to 0..20, both visible windows to their full
// ranges at the current pixel sizes.
void ResetAfterLoad(AxisSet& axes);

// The two scroll bars: position 0 is the top of the full Y range and the
// left end of the full X range.
struct ScrollState {
    int maximum = 0;
    int position = 0;
};
ScrollState VerticalScroll(const AxisSet& axes);
ScrollState HorizontalScroll(const AxisSet& axes);
void ScrollVerticalTo(AxisSet& axes, int position);
void ScrollHorizontalTo(AxisSet& axes, int position);

}  // namespace md::paint
