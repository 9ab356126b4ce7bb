// SPDX-License-Identifier: GPL-3.0-or-later
// DrawGraph: the one drawing routine of the trend graph, shared by the
// screen, the printer and the clipboard.
#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/graph/graph_dlg.h"
#include "app/graph/graph_trace.h"
#include "app/printing/printed_page.h"
#include "core/recordings/view_texts.h"
#include "core/recordings/zerip_doc.h"

namespace md::graph {
namespace {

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
    return std::max(1, qRound(surface.device()->logicalDpiX() / 96.0));
}

void DrawGrid(QPainter& p, const Geometry& g, const QColor& colour, int pixel) {
    p.setPen(QPen(colour, pixel, Qt::DotLine));
    for (int k = 0; k <= 10; ++k) {
        const int y = g.top + g.height - (k * g.height) / 10;
        p.drawLine(g.side, y, g.side + g.width, y);
    }
    for (int k = 0; k <= 5; ++k) {
        const int x = g.side + (k * g.width) / 5;
        p.drawLine(x, g.top, x, g.top + g.height);
    }
}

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
    const QFont font = CGraphDlg::labelFont(font_height);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics metrics(font, p.device());
    const int line_height = metrics.height() + metrics.leading();
    const int ascent = metrics.ascent();

    for (int k = 0; k <= 10; ++k) {
        const int step = (k * g.height) / 10;
        const QString text = QString::fromStdString(YAxisLabel(axes.y_view_min + step * y_scale));
        const int x = g.side - metrics.horizontalAdvance(text) - 2;
        const int top = g.top + g.height - step - line_height / 2;
        p.drawText(x, top + ascent, text);
    }
    for (int k = 0; k <= 5; ++k) {
        const double offset = std::trunc(k * g.width * x_scale / 5 + 0.5);
        const QString text = QString::number(
            static_cast<long long>(std::trunc(std::clamp(offset + axes.x_view_min, -1e15, 1e15))));
        const int x = g.side + (k * g.width) / 5 - metrics.horizontalAdvance(text) / 2;
        p.drawText(x, g.top + g.height + line_height / 2 + ascent, text);
    }
}

}  // namespace

QFont CGraphDlg::labelFont(int pixel_size) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixel_size);
    font.setWeight(QFont::ExtraLight);
    return font;
}

void CGraphDlg::DrawGraph(int font_height, int side_margin, int top_margin, bool printing,
                          const QRect& rect, double x_scale, double y_scale, QPainter& surface) {
    const Geometry g{side_margin, top_margin, rect.width() - 2 * side_margin,
                     rect.height() - 2 * top_margin};
    surface.save();
    surface.translate(rect.topLeft());
    surface.setClipRect(QRect(QPoint(0, 0), rect.size()));
    surface.setRenderHint(QPainter::Antialiasing, false);
    surface.setBackgroundMode(Qt::TransparentMode);

    const int pixel = ScreenPixel(surface, printing);
    // On paper the screen's light colours (a yellow trace) are darkened.
    const auto shown = [printing](const QColor& colour) {
        return printing ? printing::OnPaper(colour) : colour;
    };
    DrawGrid(surface, g, shown(colours_.grid_colour), pixel);

    static const std::vector<recordings::CObData> kNoPoints;
    const std::vector<recordings::CObData>& points = doc_ != nullptr ? doc_->list0() : kNoPoints;
    const auto n = static_cast<std::int64_t>(points.size());
    // The growth is kept in the screen's own scale, so that a printout or a
    // picture for the clipboard never leaves its scale behind in the graph.
    // A zoomed live graph does not slide under a drag.
    x_scale *=
        MaintainXRange(axes_, n, zoomed_, doc_ != nullptr && doc_->doc_live && !drag_.active);

    if (n > 1) {
        const PlotMapping map(axes_, g.side, g.top, g.height, x_scale, y_scale);
        const QPolygon pixels =
            VisiblePixels(points, VisiblePoints(axes_, g.width, x_scale, n), map);
        surface.setPen(QPen(shown(colours_.line_colour), pixel));
        surface.drawPolyline(ColumnOutline(pixels));
        if (mark_points) {
            DrawMarks(surface, pixels, shown(colours_.point_colour),
                      QRect(QPoint(0, 0), rect.size()));
        }
    }

    DrawMargins(surface, g, printing ? QColor(Qt::white) : colours_.border_colour);
    surface.setPen(QPen(Qt::black, printing ? pixel : 0));
    surface.drawLine(g.side, g.top, g.side, g.height + g.top);
    surface.drawLine(g.side, g.height + g.top, g.width + g.side, g.height + g.top);
    DrawLabels(surface, g, axes_, font_height, x_scale, y_scale);
    surface.restore();
}

QImage CGraphDlg::clipboardPicture() {
    constexpr int kClipboardSideMargin = 50;
    QImage picture(size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), colours_.background_colour);
    DrawGraph(kFontHeight, kClipboardSideMargin, kTopMargin, false, picture.rect(), axes_.x_scale,
              axes_.y_scale, painter);
    return picture;
}

void CGraphDlg::paintScreen(QPainter& surface, const QRect& rect) {
    surface.fillRect(rect, colours_.background_colour);
    DrawGraph(kFontHeight, kSideMargin, kTopMargin, false, rect, axes_.x_scale, axes_.y_scale,
              surface);
}

}  // namespace md::graph
