#include "graph_dlg.h"

#include <QPaintEvent>
#include <QPainter>

#include "recordings/zerip_doc.h"

namespace md {
namespace {

// Point marks reach 2 pixels around a point (a 3-pixel pen around a 2-pixel box).
constexpr int kMarkReach = 3;

}  // namespace

CGraphDlg::CGraphDlg(const CMyZeripDoc* doc, QWidget* parent)
    : QWidget(parent), doc_(doc), axes_(InitialAxes(width(), height())) {
    // Every pixel comes from the off-screen image: no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("Graph"));
}

QRect CGraphDlg::PlotArea() const {
    return QRect(kSideMargin, kTopMargin, axes_.width_px, axes_.height_px);
}

bool CGraphDlg::BufferReady() const {
    return buffer_valid_ && buffer_.size() == size() * devicePixelRatio();
}

void CGraphDlg::paintEvent(QPaintEvent* event) {
    if (!BufferReady()) {
        const double ratio = devicePixelRatio();
        buffer_ = QImage(size() * ratio, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(ratio);
        const AxisSet before = axes_;
        {
            QPainter painter(&buffer_);
            PaintScreen(painter, rect());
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
}

void CGraphDlg::resizeEvent(QResizeEvent* /*event*/) {
    ResizeKeepingSpans(axes_, width(), height());
    Repaint();
}

void CGraphDlg::Repaint() {
    buffer_valid_ = false;
    update();
}

void CGraphDlg::SetZoomed(bool zoomed) {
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
    Repaint();
}

void CGraphDlg::DrawLastSegment() {
    if (doc_ == nullptr || doc_->list0().empty()) {
        return;
    }
    const std::vector<CObData>& points = doc_->list0();
    const CObData& newest = points.back();
    if (newest.index > axes_.x_max || newest.value > axes_.y_max || newest.value < axes_.y_min ||
        zoomed_) {
        Repaint();
        return;
    }
    if (points.size() < 2) {
        return;
    }
    if (!BufferReady()) {
        Repaint();
        return;
    }
    const PlotMapping map(axes_, kSideMargin, kTopMargin, axes_.height_px, axes_.x_scale,
                          axes_.y_scale);
    const CObData& previous = points[points.size() - 2];
    const QPoint from(map.X(previous.index), map.Y(previous.value));
    const QPoint to(map.X(newest.index), map.Y(newest.value));
    {
        QPainter painter(&buffer_);
        painter.setClipRect(PlotArea());
        painter.setPen(QPen(colours_.line_colour, 1));
        painter.drawLine(from, to);
        if (mark_points) {
            painter.setPen(QPen(colours_.point_colour, 3));
            painter.drawEllipse(QRect(from.x() - 1, from.y() - 1, 2, 2));
            painter.drawEllipse(QRect(to.x() - 1, to.y() - 1, 2, 2));
        }
    }
    update(QRect(from, to).normalized().adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach) &
           PlotArea());
}

void CGraphDlg::ShowAll() {
    ShowAllRange(axes_, width(), height());
    SetZoomed(false);
    emit visibleWindowChanged();
    Repaint();
}

void CGraphDlg::ResetAfterLoad() {
    md::ResetAfterLoad(axes_);
    emit visibleWindowChanged();
    Repaint();
}

void CGraphDlg::ScrollVerticalTo(int position) {
    md::ScrollVerticalTo(axes_, position);
    Repaint();
}

void CGraphDlg::ScrollHorizontalTo(int position) {
    md::ScrollHorizontalTo(axes_, position);
    Repaint();
}

void CGraphDlg::SetVisibleWindow(double x_view_min, double x_scale, double y_view_min,
                                 double y_scale) {
    axes_.x_view_min = x_view_min;
    axes_.x_scale = x_scale;
    axes_.y_view_min = y_view_min;
    axes_.y_scale = y_scale;
    SetZoomed(true);
    emit visibleWindowChanged();
    Repaint();
}

}  // namespace md
