// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph/graph_dlg.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/graph/show_data.h"
#include "core/recordings/zerip_doc.h"

namespace md::graph {
namespace {

// Point marks reach 2 pixels around a point (a 3-pixel pen around a 2-pixel box).
constexpr int kMarkReach = 3;

}  // namespace

CGraphDlg::CGraphDlg(const recordings::CMyZeripDoc* doc, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      axes_(InitialAxes(width(), height())),
      popup_(new CShowData(this)) {
    // Every pixel comes from the off-screen image: no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("Graph"));
    setToolMode(Rect);
}

QRect CGraphDlg::plotArea() const {
    return QRect(kSideMargin, kTopMargin, axes_.width_px, axes_.height_px);
}

bool CGraphDlg::bufferReady() const {
    return buffer_valid_ && buffer_.size() == size() * devicePixelRatio();
}

void CGraphDlg::paintEvent(QPaintEvent* event) {
    if (!bufferReady()) {
        const double ratio = devicePixelRatio();
        buffer_ = QImage(size() * ratio, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(ratio);
        const AxisSet before = axes_;
        {
            QPainter painter(&buffer_);
            paintScreen(painter, rect());
        }
        buffer_valid_ = true;
        if (before.x_max != axes_.x_max || before.x_view_min != axes_.x_view_min) {
            emit visibleWindowChanged();  // the X range grew or slid while drawing
        }
    }
    QPainter window(this);
    const QRect area = event->rect();
    const double ratio = buffer_.devicePixelRatio();
    window.drawImage(area.topLeft(), buffer_,
                     QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    paintToolOverlay(window);
}

void CGraphDlg::resizeEvent(QResizeEvent* /*event*/) {
    ResizeKeepingSpans(axes_, width(), height());
    redrawAll();
}

void CGraphDlg::redrawAll() {
    buffer_valid_ = false;
    update();
}

void CGraphDlg::releasePicture() {
    buffer_ = QImage();
    buffer_valid_ = false;
}

void CGraphDlg::hideEvent(QHideEvent* event) {
    releasePicture();
    QWidget::hideEvent(event);
}

void CGraphDlg::setZoomed(bool zoomed) {
    if (zoomed_ != zoomed) {
        zoomed_ = zoomed;
        emit zoomChanged(zoomed);
    }
}

void CGraphDlg::SetYRange(double max, double min) {
    const AxisSet before = axes_;
    SetFullYRange(axes_, max, min);
    if (before.y_max == axes_.y_max && before.y_min == axes_.y_min &&
        before.y_view_min == axes_.y_view_min && before.y_scale == axes_.y_scale) {
        return;  // the same picture: live points keep drawing one segment each
    }
    emit visibleWindowChanged();
    redrawAll();
}

void CGraphDlg::drawLastSegment() {
    if (doc_ == nullptr || doc_->list0().empty()) {
        return;
    }
    const std::vector<recordings::CObData>& points = doc_->list0();
    const recordings::CObData& newest = points.back();
    if (newest.index > axes_.x_max || newest.value > axes_.y_max || newest.value < axes_.y_min ||
        zoomed_) {
        redrawAll();
        return;
    }
    if (points.size() < 2) {
        return;
    }
    if (!bufferReady()) {
        redrawAll();
        return;
    }
    const PlotMapping map(axes_, kSideMargin, kTopMargin, axes_.height_px, axes_.x_scale,
                          axes_.y_scale);
    const recordings::CObData& previous = points[points.size() - 2];
    const QPoint from(map.x(previous.index), map.y(previous.value));
    const QPoint to(map.x(newest.index), map.y(newest.value));
    {
        QPainter painter(&buffer_);
        painter.setClipRect(plotArea());
        painter.setPen(QPen(colours_.line_colour, 1));
        painter.drawLine(from, to);
        if (mark_points) {
            painter.setPen(QPen(colours_.point_colour, 3));
            painter.drawEllipse(QRect(from.x() - 1, from.y() - 1, 2, 2));
            painter.drawEllipse(QRect(to.x() - 1, to.y() - 1, 2, 2));
        }
    }
    update(QRect(from, to).normalized().adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach) &
           plotArea());
}

void CGraphDlg::showAll() {
    ShowAllRange(axes_, width(), height());
    setZoomed(false);
    emit visibleWindowChanged();
    redrawAll();
}

void CGraphDlg::resetAfterLoad() {
    popup_->hide();  // the points it showed are gone
    md::graph::ResetAfterLoad(axes_);
    emit visibleWindowChanged();
    redrawAll();
}

void CGraphDlg::scrollVerticalTo(int position) {
    md::graph::ScrollVerticalTo(axes_, position);
    redrawAll();
}

void CGraphDlg::scrollHorizontalTo(int position) {
    md::graph::ScrollHorizontalTo(axes_, position);
    redrawAll();
}

void CGraphDlg::setVisibleWindow(double x_view_min, double x_scale, double y_view_min,
                                 double y_scale) {
    axes_.x_view_min = x_view_min;
    axes_.x_scale = x_scale;
    axes_.y_view_min = y_view_min;
    axes_.y_scale = y_scale;
    setZoomed(true);
    emit visibleWindowChanged();
    redrawAll();
}

}  // namespace md::graph
