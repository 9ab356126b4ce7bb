// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph/graph_dlg.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/graph/show_data.h"
#include "core/recordings/zerip_doc.h"
#include "paint/graph_drawing.h"

namespace md::graph {
using paint::AxisSet;

namespace {

// Point marks reach 2 pixels around a point (a 3-pixel pen around a 2-pixel box).
constexpr int kMarkReach = 3;

}  // namespace

CGraphDlg::CGraphDlg(const recordings::CMyZeripDoc* doc, QWidget* parent)
    : QWidget(parent), popup_(new CShowData(this)) {
    picture_.doc = doc;
    picture_.axes = paint::InitialAxes(width(), height());
    // Every pixel comes from the off-screen image: no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("Graph"));
    setToolMode(Rect);
}

QRect CGraphDlg::plotArea() const {
    return QRect(kSideMargin, kTopMargin, picture_.axes.width_px, picture_.axes.height_px);
}

bool CGraphDlg::bufferReady() const {
    return buffer_valid_ && buffer_.size() == size() * devicePixelRatio();
}

void CGraphDlg::paintEvent(QPaintEvent* event) {
    if (!bufferReady()) {
        const double ratio = devicePixelRatio();
        buffer_ = QImage(size() * ratio, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(ratio);
        const AxisSet before = picture_.axes;
        {
            QPainter painter(&buffer_);
            paintScreen(painter, rect());
        }
        buffer_valid_ = true;
        if (before.x_max != picture_.axes.x_max || before.x_view_min != picture_.axes.x_view_min) {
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
    paint::ResizeKeepingSpans(picture_.axes, width(), height());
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
    if (picture_.zoomed != zoomed) {
        picture_.zoomed = zoomed;
        emit zoomChanged(zoomed);
    }
}

void CGraphDlg::SetYRange(double max, double min) {
    AxisSet& axes = picture_.axes;
    const AxisSet before = axes;
    paint::SetFullYRange(axes, max, min);
    if (before.y_max == axes.y_max && before.y_min == axes.y_min &&
        before.y_view_min == axes.y_view_min && before.y_scale == axes.y_scale) {
        return;  // the same picture: live points keep drawing one segment each
    }
    emit visibleWindowChanged();
    redrawAll();
}

void CGraphDlg::drawLastSegment() {
    if (picture_.doc == nullptr || picture_.doc->list0().empty()) {
        return;
    }
    const AxisSet& axes = picture_.axes;
    const std::vector<recordings::CObData>& points = picture_.doc->list0();
    const recordings::CObData& newest = points.back();
    if (newest.index > axes.x_max || newest.value > axes.y_max || newest.value < axes.y_min ||
        picture_.zoomed) {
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
    const paint::PlotMapping map(axes, kSideMargin, kTopMargin, axes.height_px, axes.x_scale,
                                 axes.y_scale);
    const recordings::CObData& previous = points[points.size() - 2];
    const QPoint from(map.x(previous.index), map.y(previous.value));
    const QPoint to(map.x(newest.index), map.y(newest.value));
    {
        QPainter painter(&buffer_);
        painter.setClipRect(plotArea());
        painter.setPen(QPen(picture_.colours.line_colour, 1));
        painter.drawLine(from, to);
        if (picture_.mark_points) {
            painter.setPen(QPen(picture_.colours.point_colour, 3));
            painter.drawEllipse(QRect(from.x() - 1, from.y() - 1, 2, 2));
            painter.drawEllipse(QRect(to.x() - 1, to.y() - 1, 2, 2));
        }
    }
    update(QRect(from, to).normalized().adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach) &
           plotArea());
}

void CGraphDlg::showAll() {
    paint::ShowAllRange(picture_.axes, width(), height());
    setZoomed(false);
    emit visibleWindowChanged();
    redrawAll();
}

void CGraphDlg::resetAfterLoad() {
    popup_->hide();  // the points it showed are gone
    paint::ResetAfterLoad(picture_.axes);
    emit visibleWindowChanged();
    redrawAll();
}

void CGraphDlg::scrollVerticalTo(int position) {
    paint::ScrollVerticalTo(picture_.axes, position);
    redrawAll();
}

void CGraphDlg::scrollHorizontalTo(int position) {
    paint::ScrollHorizontalTo(picture_.axes, position);
    redrawAll();
}

void CGraphDlg::setVisibleWindow(double x_view_min, double x_scale, double y_view_min,
                                 double y_scale) {
    AxisSet& axes = picture_.axes;
    axes.x_view_min = x_view_min;
    axes.x_scale = x_scale;
    axes.y_view_min = y_view_min;
    axes.y_scale = y_scale;
    setZoomed(true);
    emit visibleWindowChanged();
    redrawAll();
}

QImage CGraphDlg::clipboardPicture() {
    constexpr int kClipboardSideMargin = 50;
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), picture_.colours.background_colour);
    paint::DrawGraph(picture_, kFontHeight, kClipboardSideMargin, kTopMargin, false, image.rect(),
                     picture_.axes.x_scale, picture_.axes.y_scale, painter);
    return image;
}

void CGraphDlg::paintScreen(QPainter& surface, const QRect& rect) {
    surface.fillRect(rect, picture_.colours.background_colour);
    paint::DrawGraph(picture_, kFontHeight, kSideMargin, kTopMargin, false, rect,
                     picture_.axes.x_scale, picture_.axes.y_scale, surface);
}

}  // namespace md::graph
