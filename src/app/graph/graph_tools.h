// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "paint/graph_axes.h"

namespace md::recordings {
struct CObData;
}  // namespace md::recordings

namespace md::graph {

// What the mouse tools of the trend graph do to the visible window, as plain
// arithmetic on the screen geometry (70-pixel side margins, 25-pixel top and
// bottom margins). Pixel positions are widget coordinates.
struct Pixel {
    int x = 0;
    int y = 0;
};

// Strictly inside the plot area: 70 < x < 70 + W and 25 < y < 25 + H.
bool InsidePlot(const paint::AxisSet& axes, Pixel p);
// `p` pulled onto the plot area, its edges included.
Pixel ClampToPlot(const paint::AxisSet& axes, Pixel p);
// Within 4 pixels of the widget's edge: a rectangle drag ends there.
bool NearWindowEdge(const paint::AxisSet& axes, Pixel p);

// The point number nearest to pixel column `x` (may lie beyond the points).
std::int64_t PointUnder(const paint::AxisSet& axes, int x);

// Zoom to the columns or rows between a drag's start and end (end already on
// the plot). Scales at or below 0.005 zoom no further. True when the axis changed.
bool ZoomToColumns(paint::AxisSet& axes, int start_x, int end_x);
bool ZoomToRows(paint::AxisSet& axes, int start_y, int end_y);
// A drag shorter than 5 pixels along an axis zooms nothing along it.
inline constexpr int kMinimumZoomDrag = 5;

// Move: the content follows the mouse from `previous` to `current`; the
// visible window never leaves the full range.
void Pan(paint::AxisSet& axes, Pixel previous, Pixel current);

// Big and Small: one step of 0.02 units per pixel in or out. Small never
// shows more than the full range. True when a scale changed.
bool StepIn(paint::AxisSet& axes);
bool StepOut(paint::AxisSet& axes);

// The points between an FFT drag's start and release columns, clamped to the
// last of `point_count` points, in order; none when a column lies left of
// the points or both ends name the same point.
struct PointRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
};
std::optional<PointRange> SelectedPoints(const paint::AxisSet& axes, int start_x, int end_x,
                                         std::int64_t point_count);

// Where the Show tool's point card of `card_width` pixels stands (its
// top-left corner): inside the plot, clear of the axis labels around it, in
// the plot's top-left corner, or in its top-right corner when the column
// `point_x` of the point it reads would lie under it there.
Pixel PointCardPosition(const paint::AxisSet& axes, int card_width, int point_x);

// The five fields of the point popup: number, time, value ("%.4f", or "OL"
// for an overload), unit and function.
std::array<std::string, 5> PointDetails(std::int64_t number, const recordings::CObData& point);

}  // namespace md::graph
