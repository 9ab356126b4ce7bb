// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/graph_axes.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/base/format_text.h"
#include "core/recordings/ob_data.h"
#include "core/recordings/view_texts.h"
#include "paint/pixel_position.h"

namespace md::paint {
namespace {

constexpr int kSideMargins = 140;
constexpr int kTopBottomMargins = 50;

int TruncateInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

// The visible spans as whole units, as the scroll bars count them.
double VisibleYSpan(const AxisSet& axes) {
    return std::trunc(axes.height_px * axes.y_scale);
}
double VisibleXSpan(const AxisSet& axes) {
    return std::trunc(axes.width_px * axes.x_scale);
}

}  // namespace

int PlotWidth(int client_width) {
    return std::max(1, client_width - kSideMargins);
}
int PlotHeight(int client_height) {
    return std::max(1, client_height - kTopBottomMargins);
}

AxisSet InitialAxes(int client_width, int client_height) {
    AxisSet axes;
    ShowAllRange(axes, client_width, client_height);
    return axes;
}

std::string YAxisLabel(double value) {
    std::string text = base::FormatText("%.2f", value);
    if (text == "-0.00") {
        text.erase(0, 1);
    }
    return text;
}

double PlottedValue(double value, const AxisSet& axes) {
    if (value >= recordings::kOverloadMark) {
        return axes.y_max;
    }
    if (value == -recordings::kOverloadMark) {
        return axes.y_min;
    }
    return value;
}

PlotMapping::PlotMapping(const AxisSet& axes, int side_margin, int top_margin, int plot_height,
                         double x_scale, double y_scale)
    : axes_(axes),
      side_(side_margin),
      top_(top_margin),
      height_(plot_height),
      x_scale_(x_scale),
      y_scale_(y_scale) {}

int PlotMapping::x(std::int64_t index) const {
    return side_ + PixelPosition(static_cast<double>(index) / x_scale_) -
           PixelPosition((axes_.x_view_min - axes_.x_min) / x_scale_);
}

int PlotMapping::y(double value) const {
    const double v = PlottedValue(value, axes_);
    return top_ + PixelPosition(height_ + (axes_.y_view_min - axes_.y_min) / y_scale_ -
                                (v - axes_.y_min) / y_scale_);
}

double MaintainXRange(AxisSet& axes, std::int64_t points, bool zoomed, bool slide) {
    const double newest = static_cast<double>(points - 1);
    if (!zoomed) {
        const double before = axes.x_scale;
        if (!(axes.x_scale > 0) || !std::isfinite(axes.x_scale)) {
            return 1.0;
        }
        while (newest > axes.x_max) {
            axes.x_scale = (axes.width_px * axes.x_scale) * 16 / 15 / axes.width_px;
            axes.x_max = axes.width_px * axes.x_scale;
        }
        return axes.x_scale / before;
    }
    if (slide && axes.width_px * axes.x_scale <= newest - axes.x_view_min) {
        axes.x_view_min += 1;
        axes.x_max = newest;
    }
    return 1.0;
}

PointSpan VisiblePoints(const AxisSet& axes, int plot_width, double x_scale, std::int64_t points) {
    const double first = std::max(0.0, std::trunc(axes.x_view_min));
    const double last = std::trunc(axes.x_view_min + plot_width * x_scale + 2);
    PointSpan span;
    span.first = static_cast<std::int64_t>(std::min(first, static_cast<double>(points)));
    span.last = static_cast<std::int64_t>(
        std::clamp(last, static_cast<double>(span.first), static_cast<double>(points)));
    return span;
}

void ResizeKeepingSpans(AxisSet& axes, int client_width, int client_height) {
    const int width = PlotWidth(client_width);
    const int height = PlotHeight(client_height);
    axes.x_scale = axes.width_px * axes.x_scale / width;
    axes.y_scale = axes.height_px * axes.y_scale / height;
    axes.width_px = width;
    axes.height_px = height;
}

void ShowAllRange(AxisSet& axes, int client_width, int client_height) {
    axes.x_view_min = axes.x_min;
    axes.y_view_min = axes.y_min;
    axes.width_px = PlotWidth(client_width);
    axes.height_px = PlotHeight(client_height);
    axes.x_scale = (axes.x_max - axes.x_min) / axes.width_px;
    axes.y_scale = (axes.y_max - axes.y_min) / axes.height_px;
}

void SetFullYRange(AxisSet& axes, double max, double min) {
    axes.y_min = min;
    axes.y_view_min = min;
    axes.y_max = max;
    axes.y_scale = (max - min) / axes.height_px;
}

void ResetAfterLoad(AxisSet& axes) {
    axes.x_max = 20;
    axes.x_min = 0;
    axes.x_view_min = axes.x_min;
    axes.y_view_min = axes.y_min;
    axes.x_scale = (axes.x_max - axes.x_min) / axes.width_px;
    axes.y_scale = (axes.y_max - axes.y_min) / axes.height_px;
}

ScrollState VerticalScroll(const AxisSet& axes) {
    const double top = axes.y_max - VisibleYSpan(axes);
    return ScrollState{std::max(0, TruncateInt(top - axes.y_min)),
                       TruncateInt(top - axes.y_view_min)};
}

ScrollState HorizontalScroll(const AxisSet& axes) {
    return ScrollState{std::max(0, TruncateInt(axes.x_max - VisibleXSpan(axes))),
                       TruncateInt(axes.x_view_min)};
}

void ScrollVerticalTo(AxisSet& axes, int position) {
    axes.y_view_min = axes.y_max - VisibleYSpan(axes) - position;
}

void ScrollHorizontalTo(AxisSet& axes, int position) {
    axes.x_view_min = position;
}

}  // namespace md::paint
