// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph/tool_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

#include "app/graph/graph_dlg.h"

namespace md::graph {
namespace {

constexpr int kSize = 32;    // logical pixels
constexpr qreal kRatio = 2;  // drawn for screens of pixel ratio 2 and scaled down elsewhere

// An empty cursor picture.
QPixmap Canvas() {
    QPixmap pixmap(QSize(kSize, kSize) * kRatio);
    pixmap.setDevicePixelRatio(kRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Every stroke is drawn twice, wide in white and narrow in black, so that
// the cursor reads on the graph's light and dark colours alike.
void Stroke(QPainter& p, const QPainterPath& path) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void AddArrowHead(QPainterPath& path, QPointF tip, QPointF direction) {
    const QPointF side(-direction.y(), direction.x());
    path.moveTo(tip - 3.5 * direction + 3 * side);
    path.lineTo(tip);
    path.lineTo(tip - 3.5 * direction - 3 * side);
}

// A double arrow from `a` to `b`.
void AddDoubleArrow(QPainterPath& path, QPointF a, QPointF b) {
    path.moveTo(a);
    path.lineTo(b);
    QPointF d = b - a;
    d /= std::hypot(d.x(), d.y());
    AddArrowHead(path, b, d);
    AddArrowHead(path, a, -d);
}

void AddCross(QPainterPath& path, QPointF centre, qreal reach) {
    path.moveTo(centre.x() - reach, centre.y());
    path.lineTo(centre.x() + reach, centre.y());
    path.moveTo(centre.x(), centre.y() - reach);
    path.lineTo(centre.x(), centre.y() + reach);
}

// The magnifier of the zoom tools: lens top left (the hot spot at its
// centre), handle to the bottom right, and `inside` drawn in the lens.
QCursor Magnifier(const std::function<void(QPainterPath&, QPointF)>& inside) {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(centre, 8, 8);
    QPainterPath lens;
    lens.addEllipse(centre, 8, 8);
    lens.moveTo(17, 17);
    lens.lineTo(27, 27);
    Stroke(p, lens);
    p.setPen(QPen(QColor(120, 80, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19.5, 19.5), QPointF(26.5, 26.5));
    QPainterPath mark;
    inside(mark, centre);
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    return QCursor(pixmap, 11, 11);
}

// A crosshair whose centre is the hot spot, with `badge` drawn below right.
QCursor Crosshair(const std::function<void(QPainter&)>& badge) {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cross;
    AddCross(cross, QPointF(10.5, 10.5), 8);
    Stroke(p, cross);
    badge(p);
    return QCursor(pixmap, 10, 10);
}

QCursor MoveCursor() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrows;
    AddDoubleArrow(arrows, QPointF(3, 16), QPointF(29, 16));
    AddDoubleArrow(arrows, QPointF(16, 3), QPointF(16, 29));
    Stroke(p, arrows);
    return QCursor(pixmap, 16, 16);
}

}  // namespace

std::optional<QCursor> ToolCursor(int tool_mode) {
    switch (tool_mode) {
        case CGraphDlg::Rect:
            return Crosshair([](QPainter& p) {
                p.setBrush(QColor(255, 255, 255, 150));
                p.setPen(QPen(QColor(100, 106, 155), 1.2, Qt::DotLine));
                p.drawRect(QRectF(16.5, 16.5, 12, 9));
            });
        case CGraphDlg::Fft:
            return Crosshair([](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(45, 110, 200));
                const qreal heights[] = {3, 9, 5, 11, 4};
                for (int bar = 0; bar < 5; ++bar) {
                    p.drawRect(QRectF(16 + bar * 3, 29 - heights[bar], 2, heights[bar]));
                }
            });
        case CGraphDlg::YBig:
            return Magnifier([](QPainterPath& path, QPointF c) {
                AddDoubleArrow(path, c + QPointF(0, -5), c + QPointF(0, 5));
            });
        case CGraphDlg::XBig:
            return Magnifier([](QPainterPath& path, QPointF c) {
                AddDoubleArrow(path, c + QPointF(-5, 0), c + QPointF(5, 0));
            });
        case CGraphDlg::Big:
            return Magnifier([](QPainterPath& path, QPointF c) { AddCross(path, c, 4.5); });
        case CGraphDlg::Small:
            return Magnifier([](QPainterPath& path, QPointF c) {
                path.moveTo(c.x() - 4.5, c.y());
                path.lineTo(c.x() + 4.5, c.y());
            });
        case CGraphDlg::Move:
            return MoveCursor();
        default:
            return std::nullopt;
    }
}

}  // namespace md::graph
