// SPDX-License-Identifier: GPL-3.0-or-later
// DrawGraph: the one drawing routine of the trend graph, shared by the
// screen, the printer and the clipboard.
#include "paint/graph_drawing.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/recordings/view_texts.h"
#include "core/recordings/zerip_doc.h"
#include "paint/graph_trace.h"
#include "paint/printed_page.h"

namespace md::paint {
namespace {

// The plot area in pixels, measured from the top-left corner of the drawing's rectangle. The right
// and bottom margins equal `side` and `top`, so the whole drawing is width + 2 * side by height +
// 2 * top.
struct Geometry {
    int side;    // s
    int top;     // t
    int width;   // W
    int height;  // H
};

// One screen pixel on `surface`: a printer's device pixels are far smaller,
// and lines one device pixel wide would all but vanish on paper.
int ScreenPixel(const QPainter& surface, bool printing) {
    if (!printing || surface.device() == nullptr) {
        return 1;
    }
    // A 600 dpi printer gives 600 / 96 = 6.25, so 6 device pixels; the lower bound keeps a low
    // resolution from rounding to 0.
    return std::max(1, qRound(surface.device()->logicalDpiX() / 96.0));
}

void DrawGrid(QPainter& p, const Geometry& g, const QColor& colour, int pixel) {
    p.setPen(QPen(colour, pixel, Qt::DotLine));
    for (int k = 0; k <= 10; ++k) {
        // Multiplying before dividing keeps rounding errors from adding up: at height 255 the
        // first line lies 25 pixels up and the tenth exactly 255, where ten steps of 25 would end
        // at 250.
        const int y = g.top + g.height - (k * g.height) / 10;
        p.drawLine(g.side, y, g.side + g.width, y);
    }
    for (int k = 0; k <= 5; ++k) {
        const int x = g.side + (k * g.width) / 5;
        p.drawLine(x, g.top, x, g.top + g.height);
    }
}

// Must run after the trace, because these strips hide whatever it drew outside the plot. With
// margins of 70 and 25 they reach 20 pixels below the rectangle, and the clip set by DrawGraph
// cuts that off.
void DrawMargins(QPainter& p, const Geometry& g, const QColor& colour) {
    const int s = g.side;
    const int t = g.top;
    const int w = g.width;
    const int h = g.height;
    auto fill = [&](int left, int top, int right, int bottom) {
        p.fillRect(QRect(left, top, right - left, bottom - top), colour);
    };
    fill(0, 0, w + 2 * s, t);
    fill(0, 0, s, h + s);
    fill(0, h + t, w + 2 * s, h + s);
    fill(w + s, 0, w + 2 * s, h + s);
}

void DrawLabels(QPainter& p, const Geometry& g, const AxisSet& axes, int font_height,
                double x_scale, double y_scale) {
    const QFont font = LabelFont(font_height);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics metrics(font, p.device());
    const int line_height = metrics.height() + metrics.leading();
    const int ascent = metrics.ascent();

    for (int k = 0; k <= 10; ++k) {
        const int step = (k * g.height) / 10;
        // The value is taken at the rounded pixel step of the grid line, not at an exact tenth of
        // the range, so label and line agree. With height 255, 4 values per pixel and a window
        // starting at -500, k = 1 gives step 25 and "-400.00".
        const QString text = QString::fromStdString(YAxisLabel(axes.y_view_min + step * y_scale));
        const int x = g.side - metrics.horizontalAdvance(text) - 2;
        const int top = g.top + g.height - step - line_height / 2;
        // drawText expects the baseline, so the ascent is added to the top edge.
        p.drawText(x, top + ascent, text);
    }
    for (int k = 0; k <= 5; ++k) {
        const double offset = std::trunc(k * g.width * x_scale / 5 + 0.5);
        // Converting a double outside the integer's range is undefined, hence the clamp before the
        // cast.
        const QString text = QString::number(
            static_cast<long long>(std::trunc(std::clamp(offset + axes.x_view_min, -1e15, 1e15))));
        const int x = g.side + (k * g.width) / 5 - metrics.horizontalAdvance(text) / 2;
        p.drawText(x, g.top + g.height + line_height / 2 + ascent, text);
    }
}

}  // namespace

QFont LabelFont(int pixel_size) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Sized in pixels, not points, so the surface's resolution does not change the height; a
    // printout has to pass a larger number.
    font.setPixelSize(pixel_size);
    font.setWeight(QFont::ExtraLight);
    return font;
}

void DrawGraph(GraphPicture& picture, int font_height, int side_margin, int top_margin,
               bool printing, const QRect& rect, double x_scale, double y_scale,
               QPainter& surface) {
    const Geometry g{side_margin, top_margin, rect.width() - 2 * side_margin,
                     rect.height() - 2 * top_margin};
    surface.save();
    // The translation comes before the clip, so the clip and all later coordinates start at (0,
    // 0).
    surface.translate(rect.topLeft());
    surface.setClipRect(QRect(QPoint(0, 0), rect.size()));
    surface.setRenderHint(QPainter::Antialiasing, false);
    surface.setBackgroundMode(Qt::TransparentMode);

    const int pixel = ScreenPixel(surface, printing);
    // On paper the screen's light colours (a yellow trace) are darkened.
    const auto shown = [printing](const QColor& colour) {
        return printing ? OnPaper(colour) : colour;
    };
    const GraphColours& colours = picture.colours;
    DrawGrid(surface, g, shown(colours.grid_colour), pixel);

    // Without a recording the point count is 0, and grid, margins, axes and labels are still
    // drawn.
    static const std::vector<recordings::CObData> kNoPoints;
    const recordings::CMyZeripDoc* doc = picture.doc;
    const std::vector<recordings::CObData>& points = doc != nullptr ? doc->list0() : kNoPoints;
    const auto n = static_cast<std::int64_t>(points.size());
    // The growth is kept in the screen's own scale, so that a printout or a
    // picture for the clipboard never leaves its scale behind in the graph.
    // A zoomed live graph does not slide under a drag.
    AxisSet& axes = picture.axes;
    // This must precede the mapping, the visible span and the labels, which all read the updated
    // axes and scale. If the range grows by 1.2, a printout's own scale of 0.01 becomes 0.012.
    x_scale *= MaintainXRange(axes, n, picture.zoomed,
                              doc != nullptr && doc->doc_live && !picture.dragging);

    if (n > 1) {
        // The mapping holds a reference to `axes`, which lives in `picture` and so outlasts it.
        const PlotMapping map(axes, g.side, g.top, g.height, x_scale, y_scale);
        const QPolygon pixels =
            VisiblePixels(points, VisiblePoints(axes, g.width, x_scale, n), map);
        surface.setPen(QPen(shown(colours.line_colour), pixel));
        // Only the line uses the reduced outline; the marks below take the full list, or points
        // inside a column would lose theirs.
        surface.drawPolyline(ColumnOutline(pixels));
        if (picture.mark_points) {
            DrawMarks(surface, pixels, shown(colours.point_colour),
                      QRect(QPoint(0, 0), rect.size()));
        }
    }

    DrawMargins(surface, g, printing ? QColor(Qt::white) : colours.border_colour);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transformation. The axes follow the
    // margins because the bottom fill covers the row of the X axis.
    surface.setPen(QPen(Qt::black, printing ? pixel : 0));
    surface.drawLine(g.side, g.top, g.side, g.height + g.top);
    surface.drawLine(g.side, g.height + g.top, g.width + g.side, g.height + g.top);
    DrawLabels(surface, g, axes, font_height, x_scale, y_scale);
    surface.restore();
}

}  // namespace md::paint
