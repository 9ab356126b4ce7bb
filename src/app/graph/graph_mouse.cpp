// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse tools of the trend graph: what a press, a drag and a release do
// for each tool, and what a drag draws over the graph.
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

#include "app/graph/graph_dlg.h"
#include "app/graph/show_data.h"
#include "app/graph/tool_cursors.h"
#include "core/recordings/zerip_doc.h"

namespace md::graph {
namespace {

Pixel PixelOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return Pixel{p.x(), p.y()};
}

QPoint PointOf(Pixel p) {
    return QPoint(p.x, p.y);
}

constexpr int kTick = 5;  // half length of the XBig and YBig ticks

}  // namespace

void CGraphDlg::setToolMode(int tool_mode) {
    tool_mode_ = tool_mode;
    drag_ = ToolDrag{};
    picture_.dragging = false;
    if (tool_mode != Show) {
        popup_->hide();
    }
    if (const std::optional<QCursor> cursor = ToolCursor(tool_mode)) {
        setCursor(*cursor);
    }
    update();  // the Show tool's cross comes or goes
}

void CGraphDlg::startDrag(Pixel start) {
    drag_ = ToolDrag{start, start, start};
    picture_.dragging = true;
}

bool CGraphDlg::showPointAt(std::int64_t number) {
    const recordings::CMyZeripDoc* doc = picture_.doc;
    if (doc == nullptr || number < 0 || number >= static_cast<std::int64_t>(doc->list0().size())) {
        return false;
    }
    selected_point = static_cast<int>(number);
    const recordings::CObData& point = doc->list0()[static_cast<std::size_t>(number)];
    popup_->showPoint(number, point);
    const paint::AxisSet& axes = picture_.axes;
    const paint::PlotMapping map(axes, kSideMargin, kTopMargin, axes.height_px, axes.x_scale,
                                 axes.y_scale);
    popup_->move(PointOf(PointCardPosition(axes, popup_->width(), map.x(point.index))));
    return true;
}

void CGraphDlg::afterToolChange(bool changed) {
    if (changed) {
        setZoomed(true);
        redrawAll();
    } else {
        update();
    }
    emit visibleWindowChanged();
}

void CGraphDlg::mousePressEvent(QMouseEvent* event) {
    const Pixel p = PixelOf(event);
    if (event->button() != Qt::LeftButton || !InsidePlot(picture_.axes, p)) {
        return;
    }
    switch (tool_mode_) {
        case Rect:
        case YBig:
        case XBig:
        case Fft:
        case Move:
            startDrag(p);
            break;
        case Show:
            startDrag(p);
            if (showPointAt(PointUnder(picture_.axes, p.x))) {
                update();
            }
            break;
        default:
            break;  // Big and Small act on the release
    }
}

void CGraphDlg::mouseMoveEvent(QMouseEvent* event) {
    const Pixel p = PixelOf(event);
    switch (tool_mode_) {
        case Move:
            if (!InsidePlot(picture_.axes, p)) {
                picture_.dragging = false;
            } else if (picture_.dragging) {
                drag_.current = p;
                const paint::AxisSet before = picture_.axes;
                Pan(picture_.axes, drag_.previous, drag_.current);
                drag_.previous = drag_.current;
                if (picture_.axes.x_view_min != before.x_view_min ||
                    picture_.axes.y_view_min != before.y_view_min) {
                    setZoomed(true);
                    emit visibleWindowChanged();
                    redrawAll();
                }
            }
            break;
        case Rect:
        case Fft:
            if (NearWindowEdge(picture_.axes, p)) {
                if (picture_.dragging) {
                    picture_.dragging = false;  // the drag left the window: nothing happens
                    update();
                }
            } else if (picture_.dragging) {
                drag_.current = ClampToPlot(picture_.axes, p);
                update();
            }
            break;
        case YBig:
        case XBig:
            if (picture_.dragging) {
                drag_.current = p;
                update();
            }
            break;
        case Show:
            if (!InsidePlot(picture_.axes, p)) {
                picture_.dragging = false;
                popup_->hide();
                update();
            } else if (picture_.dragging && showPointAt(PointUnder(picture_.axes, p.x))) {
                update();
            }
            break;
        default:
            break;
    }
}

void CGraphDlg::mouseReleaseEvent(QMouseEvent* event) {
    const Pixel p = PixelOf(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const bool was_dragging = picture_.dragging;
    picture_.dragging = false;
    if (tool_mode_ == Rect) {
        if (was_dragging) {
            releaseZoomDrag(p);
        }
        return;
    }
    if (!InsidePlot(picture_.axes, p)) {
        if (was_dragging) {
            update();  // a drag released outside the plot ends without effect
        }
        return;
    }
    switch (tool_mode_) {
        case YBig:
        case XBig:
            if (was_dragging) {
                releaseZoomDrag(p);
            }
            break;
        case Move:
            drag_.start = drag_.current = drag_.previous = p;
            break;
        case Show:
            popup_->hide();
            update();
            break;
        case Big:
            afterToolChange(StepIn(picture_.axes));
            break;
        case Small:
            afterToolChange(StepOut(picture_.axes));
            break;
        case Fft:
            if (was_dragging) {
                releaseFftDrag(p);
            }
            break;
        default:
            break;
    }
}

void CGraphDlg::releaseZoomDrag(Pixel release) {
    const int dx = std::abs(release.x - drag_.start.x);
    const int dy = std::abs(release.y - drag_.start.y);
    const Pixel end = ClampToPlot(picture_.axes, release);
    bool changed = false;
    if (tool_mode_ == Rect) {
        if (dx >= kMinimumZoomDrag && dy >= kMinimumZoomDrag) {
            changed = ZoomToColumns(picture_.axes, drag_.start.x, end.x);
            changed = ZoomToRows(picture_.axes, drag_.start.y, end.y) || changed;
        }
    } else if (tool_mode_ == XBig) {
        changed = dx >= kMinimumZoomDrag && ZoomToColumns(picture_.axes, drag_.start.x, end.x);
    } else if (tool_mode_ == YBig) {
        changed = dy >= kMinimumZoomDrag && ZoomToRows(picture_.axes, drag_.start.y, end.y);
    }
    afterToolChange(changed);
}

void CGraphDlg::releaseFftDrag(Pixel release) {
    update();
    const recordings::CMyZeripDoc* doc = picture_.doc;
    const auto count = doc != nullptr ? static_cast<std::int64_t>(doc->list0().size()) : 0;
    if (const std::optional<PointRange> range =
            SelectedPoints(picture_.axes, drag_.start.x, release.x, count)) {
        emit fftRangeSelected(range->first, range->last);
    }
}

void CGraphDlg::paintToolOverlay(QPainter& window) {
    window.setRenderHint(QPainter::Antialiasing, false);
    if (picture_.dragging) {
        const QPoint start = PointOf(drag_.start);
        const QPoint current = PointOf(drag_.current);
        switch (tool_mode_) {
            case Rect:
            case Fft:
                window.setPen(QPen(QColor(100, 106, 155), 1, Qt::DotLine));
                window.setBrush(Qt::NoBrush);
                window.drawRect(QRect(start, current).normalized());
                return;
            case YBig:
                window.setPen(QPen(Qt::black, 0));
                window.drawLine(start.x() - kTick, start.y(), start.x() + kTick, start.y());
                window.drawLine(start.x() - kTick, current.y(), start.x() + kTick, current.y());
                window.drawLine(start.x(), start.y(), start.x(), current.y());
                return;
            case XBig:
                window.setPen(QPen(Qt::black, 0));
                window.drawLine(start.x(), start.y() - kTick, start.x(), start.y() + kTick);
                window.drawLine(current.x(), start.y() - kTick, current.x(), start.y() + kTick);
                window.drawLine(start.x(), start.y(), current.x(), start.y());
                return;
            default:
                break;
        }
    }
    const recordings::CMyZeripDoc* doc = picture_.doc;
    if (tool_mode_ != Show || doc == nullptr || selected_point < 0 ||
        selected_point >= static_cast<int>(doc->list0().size())) {
        return;
    }
    const paint::AxisSet& axes = picture_.axes;
    const recordings::CObData& point = doc->list0()[static_cast<std::size_t>(selected_point)];
    const paint::PlotMapping map(axes, kSideMargin, kTopMargin, axes.height_px, axes.x_scale,
                                 axes.y_scale);
    const int x = map.x(point.index);
    const int y = map.y(point.value);
    window.setPen(QPen(Qt::black, 0));
    window.setClipRect(plotArea().adjusted(0, 0, 1, 1), Qt::IntersectClip);
    window.drawLine(x, kTopMargin, x, kTopMargin + axes.height_px);
    window.drawLine(kSideMargin, y, kSideMargin + axes.width_px, y);
}

}  // namespace md::graph
