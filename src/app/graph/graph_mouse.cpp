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
    if (tool_mode != Show) {
        popup_->hide();
    }
    if (const std::optional<QCursor> cursor = ToolCursor(tool_mode)) {
        setCursor(*cursor);
    }
    update();  // the Show tool's cross comes or goes
}

bool CGraphDlg::showPointAt(std::int64_t number) {
    if (doc_ == nullptr || number < 0 ||
        number >= static_cast<std::int64_t>(doc_->list0().size())) {
        return false;
    }
    selected_point = static_cast<int>(number);
    popup_->showPoint(number, doc_->list0()[static_cast<std::size_t>(number)]);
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
    if (event->button() != Qt::LeftButton || !InsidePlot(axes_, p)) {
        return;
    }
    switch (tool_mode_) {
        case Rect:
        case YBig:
        case XBig:
        case Fft:
        case Move:
            drag_ = ToolDrag{true, p, p, p};
            break;
        case Show:
            drag_ = ToolDrag{true, p, p, p};
            if (showPointAt(PointUnder(axes_, p.x))) {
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
            if (!InsidePlot(axes_, p)) {
                drag_.active = false;
            } else if (drag_.active) {
                drag_.current = p;
                const AxisSet before = axes_;
                Pan(axes_, drag_.previous, drag_.current);
                drag_.previous = drag_.current;
                if (axes_.x_view_min != before.x_view_min ||
                    axes_.y_view_min != before.y_view_min) {
                    setZoomed(true);
                    emit visibleWindowChanged();
                    redrawAll();
                }
            }
            break;
        case Rect:
        case Fft:
            if (NearWindowEdge(axes_, p)) {
                if (drag_.active) {
                    drag_.active = false;  // the drag left the window: nothing happens
                    update();
                }
            } else if (drag_.active) {
                drag_.current = ClampToPlot(axes_, p);
                update();
            }
            break;
        case YBig:
        case XBig:
            if (drag_.active) {
                drag_.current = p;
                update();
            }
            break;
        case Show:
            if (!InsidePlot(axes_, p)) {
                drag_.active = false;
                popup_->hide();
                update();
            } else if (drag_.active && showPointAt(PointUnder(axes_, p.x))) {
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
    const bool was_dragging = drag_.active;
    drag_.active = false;
    if (tool_mode_ == Rect) {
        if (was_dragging) {
            releaseZoomDrag(p);
        }
        return;
    }
    if (!InsidePlot(axes_, p)) {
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
            afterToolChange(StepIn(axes_));
            break;
        case Small:
            afterToolChange(StepOut(axes_));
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
    const Pixel end = ClampToPlot(axes_, release);
    bool changed = false;
    if (tool_mode_ == Rect) {
        if (dx >= kMinimumZoomDrag && dy >= kMinimumZoomDrag) {
            changed = ZoomToColumns(axes_, drag_.start.x, end.x);
            changed = ZoomToRows(axes_, drag_.start.y, end.y) || changed;
        }
    } else if (tool_mode_ == XBig) {
        changed = dx >= kMinimumZoomDrag && ZoomToColumns(axes_, drag_.start.x, end.x);
    } else if (tool_mode_ == YBig) {
        changed = dy >= kMinimumZoomDrag && ZoomToRows(axes_, drag_.start.y, end.y);
    }
    afterToolChange(changed);
}

void CGraphDlg::releaseFftDrag(Pixel release) {
    update();
    const auto count = doc_ != nullptr ? static_cast<std::int64_t>(doc_->list0().size()) : 0;
    if (const std::optional<PointRange> range =
            SelectedPoints(axes_, drag_.start.x, release.x, count)) {
        emit fftRangeSelected(range->first, range->last);
    }
}

void CGraphDlg::paintToolOverlay(QPainter& window) {
    window.setRenderHint(QPainter::Antialiasing, false);
    if (drag_.active) {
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
    if (tool_mode_ != Show || doc_ == nullptr || selected_point < 0 ||
        selected_point >= static_cast<int>(doc_->list0().size())) {
        return;
    }
    const recordings::CObData& point = doc_->list0()[static_cast<std::size_t>(selected_point)];
    const PlotMapping map(axes_, kSideMargin, kTopMargin, axes_.height_px, axes_.x_scale,
                          axes_.y_scale);
    const int x = map.x(point.index);
    const int y = map.y(point.value);
    window.setPen(QPen(Qt::black, 0));
    window.setClipRect(plotArea().adjusted(0, 0, 1, 1), Qt::IntersectClip);
    window.drawLine(x, kTopMargin, x, kTopMargin + axes_.height_px);
    window.drawLine(kSideMargin, y, kSideMargin + axes_.width_px, y);
}

}  // namespace md::graph
