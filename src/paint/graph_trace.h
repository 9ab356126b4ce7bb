// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPolygon>

#include <vector>

#include "core/recordings/ob_data.h"
#include "paint/graph_axes.h"

class QColor;
class QPainter;
class QRect;

namespace md::paint {

// The pixels of the points `span` of `points`, consecutive repeats dropped.
QPolygon VisiblePixels(const std::vector<recordings::CObData>& points, PointSpan span,
                       const PlotMapping& map);

// The same polyline with each run of vertices in one pixel column reduced to
// its first, lowest, highest and last vertex: the lines inside a column are
// vertical and cover exactly the span between the lowest and the highest, so
// the picture does not change while a long recording costs a few vertices
// per column instead of thousands.
QPolygon ColumnOutline(const QPolygon& pixels);

// A mark on every pixel of `pixels` (a 2-pixel box outlined with a 3-pixel
// pen), limited to `bounds`.
void DrawMarks(QPainter& painter, const QPolygon& pixels, const QColor& colour,
               const QRect& bounds);

}  // namespace md::paint
