// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph/graph_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/format_text.h"
#include "core/recordings/ob_data.h"
#include "core/recordings/view_texts.h"

namespace md::graph {
using paint::AxisSet;

namespace {

constexpr int kLeft = 70;
constexpr int kTop = 25;
constexpr int kEdge = 4;  // band along the widget's left and top edges that ends a drag
// Below this many units per pixel the zoom tools stop.
constexpr double kFinestScale = 0.005;
constexpr double kScaleStep = 0.02;

}  // namespace

bool InsidePlot(const AxisSet& axes, Pixel p) {
    return p.x > kLeft && p.x < kLeft + axes.width_px && p.y > kTop && p.y < kTop + axes.height_px;
}

Pixel ClampToPlot(const AxisSet& axes, Pixel p) {
    return Pixel{std::clamp(p.x, kLeft, kLeft + axes.width_px),
                 std::clamp(p.y, kTop, kTop + axes.height_px)};
}

bool NearWindowEdge(const AxisSet& axes, Pixel p) {
    // The widget is W + 140 by H + 50 pixels; the far edges keep a band of 3.
    return p.x < kEdge || p.x >= axes.width_px + 137 || p.y < kEdge || p.y >= axes.height_px + 47;
}

Pixel PointCardPosition(const AxisSet& axes, int card_width, int point_x) {
    constexpr int kInset = 4;  // between the card and the plot's edges
    const int left = kLeft + kInset;
    const int right = std::max(left, kLeft + axes.width_px - kInset - card_width);
    const bool over_point = point_x >= left - kInset && point_x <= left + card_width + kInset;
    return Pixel{over_point ? right : left, kTop + kInset};
}

std::int64_t PointUnder(const AxisSet& axes, int x) {
    const double pixels =
        (x - kLeft) + (axes.x_view_min - axes.x_min) / axes.x_scale + 1 / (2 * axes.x_scale);
    const double point = std::trunc(pixels * axes.x_scale);
    return std::isfinite(point) ? static_cast<std::int64_t>(std::clamp(point, -1e15, 1e15)) : -1;
}

bool ZoomToColumns(AxisSet& axes, int start_x, int end_x) {
    const int span = std::abs(end_x - start_x);
    if (!(axes.x_scale > kFinestScale) || span == 0) {
        return false;
    }
    axes.x_view_min += axes.x_scale * (std::min(start_x, end_x) - kLeft);
    axes.x_scale = axes.x_scale * span / axes.width_px;
    return true;
}

bool ZoomToRows(AxisSet& axes, int start_y, int end_y) {
    const int span = std::abs(end_y - start_y);
    if (!(axes.y_scale > kFinestScale) || span == 0) {
        return false;
    }
    axes.y_view_min += axes.y_scale * (axes.height_px + kTop - std::max(start_y, end_y));
    axes.y_scale = axes.y_scale * span / axes.height_px;
    return true;
}

namespace {

// One axis of a pan: `back` moves the window towards `min` by `moved` pixels,
// otherwise towards `max`; the window of `span` units stays within the range.
double PanAxis(double view_min, double min, double max, double span, double scale, int moved,
               bool back) {
    if (back) {
        return view_min > min ? std::max(min, view_min - moved * scale) : min;
    }
    return view_min + span < max ? std::min(max - span, view_min + moved * scale) : max - span;
}

}  // namespace

void Pan(AxisSet& axes, Pixel previous, Pixel current) {
    // Dragging up or right shows lower values or earlier points.
    axes.y_view_min =
        PanAxis(axes.y_view_min, axes.y_min, axes.y_max, axes.height_px * axes.y_scale,
                axes.y_scale, std::abs(current.y - previous.y), current.y < previous.y);
    axes.x_view_min =
        PanAxis(axes.x_view_min, axes.x_min, axes.x_max, axes.width_px * axes.x_scale, axes.x_scale,
                std::abs(current.x - previous.x), current.x > previous.x);
}

bool StepIn(AxisSet& axes) {
    bool changed = false;
    if (axes.x_scale > kScaleStep) {
        axes.x_scale -= kScaleStep;
        changed = true;
    }
    if (axes.y_scale > kScaleStep) {
        axes.y_scale -= kScaleStep;
        changed = true;
    }
    return changed;
}

bool StepOut(AxisSet& axes) {
    bool changed = false;
    if ((axes.x_max - axes.x_view_min) / axes.width_px > axes.x_scale) {
        axes.x_scale =
            std::min(axes.x_scale + kScaleStep, (axes.x_max - axes.x_min) / axes.width_px);
        changed = true;
    }
    if ((axes.y_max - axes.y_view_min) / axes.height_px > axes.y_scale) {
        axes.y_scale =
            std::min(axes.y_scale + kScaleStep, (axes.y_max - axes.y_min) / axes.height_px);
        changed = true;
    }
    return changed;
}

std::optional<PointRange> SelectedPoints(const AxisSet& axes, int start_x, int end_x,
                                         std::int64_t point_count) {
    std::int64_t start = PointUnder(axes, start_x);
    std::int64_t end = PointUnder(axes, end_x);
    if (start < 0 || end < 0 || point_count < 1) {
        return std::nullopt;
    }
    start = std::min(start, point_count - 1);
    end = std::min(end, point_count - 1);
    if (start == end) {
        return std::nullopt;
    }
    return PointRange{std::min(start, end), std::max(start, end)};
}

std::array<std::string, 5> PointDetails(std::int64_t number, const recordings::CObData& point) {
    const bool overload =
        point.value >= recordings::kOverloadMark || point.value == -recordings::kOverloadMark;
    return {base::FormatText("%lld", static_cast<long long>(number)), point.time,
            overload ? std::string("OL") : recordings::Fixed4(point.value), point.unit,
            point.function};
}

}  // namespace md::graph
