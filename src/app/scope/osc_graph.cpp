#include "app/scope/osc_graph.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "core/scope/scope_cursors.h"

namespace md::scope_ui {
namespace {

constexpr int kScreenMargin = 25;
constexpr int kScreenTop = 50;
constexpr int kScreenFont = 24;
const QColor kBackground(31, 26, 23);
const QColor kZoomRectangle(100, 105, 155);

}  // namespace

COSCGraph::COSCGraph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OscGraph"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(400, 250);
    ResetScopeView(view_, width(), height());
}

void COSCGraph::setPoints(const float* values, int count, double y_min, double y_max,
                          const scope::WaveformInfo& info) {
    if (count == scope::kSampleCount || count == scope::kSpectrumCount) {
        data_.fill(0.0);
        std::copy(values, values + count, data_.begin());
        points_ = count;
        view_.y_min = y_min;
        view_.y_max = y_max;
    }
    view_.x_count = points_;
    info_ = info;
    zooming_ = false;
    dragging_ = false;
    readout_on_ = false;
    readout_index_ = -1;
    emit readoutChanged(QString());
    resetView();
}

void COSCGraph::resetView() {
    ResetScopeView(view_, width(), height());
    repaintGraph();
}

void COSCGraph::repaintGraph() {
    buffer_valid_ = false;
    update();
}

void COSCGraph::resizeEvent(QResizeEvent* /*event*/) {
    ResizeScopeView(view_, width(), height());
    repaintGraph();
}

std::vector<double> COSCGraph::shownData() const {
    return std::vector<double>(data_.begin(), data_.begin() + points_);
}

QString COSCGraph::readoutText() const {
    if (!readout_on_ || readout_index_ < 0 || readout_index_ >= points_) {
        return QString();
    }
    return QString::fromStdString(scope::ReadoutText(
        info_, spectrumView(), readout_index_, data_[static_cast<std::size_t>(readout_index_)]));
}

void COSCGraph::paintEvent(QPaintEvent* event) {
    const double ratio = devicePixelRatio();
    if (!buffer_valid_ || buffer_.size() != size() * ratio) {
        buffer_ = QImage(size() * ratio, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(ratio);
        QPainter painter(&buffer_);
        painter.fillRect(rect(), kBackground);
        drawScope(painter, kScreenMargin, kScreenFont, kScreenTop, false, rect(), view_.x_scale,
                  view_.y_scale);
        buffer_valid_ = true;
    }
    QPainter window(this);
    const QRect area = event->rect();
    window.drawImage(area.topLeft(), buffer_,
                     QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    // Overlays: the zoom rectangle and the readout's crosshair.
    if (zooming_) {
        window.setPen(QPen(kZoomRectangle, 1, Qt::DotLine));
        window.setBrush(Qt::NoBrush);
        window.drawRect(QRect(zoom_start_, zoom_corner_).normalized());
    }
    if (readout_on_ && readout_index_ >= 0 && readout_index_ < points_) {
        const ScopeMapping map(view_);
        const int x = map.x(readout_index_);
        const int y = map.y(data_[static_cast<std::size_t>(readout_index_)]);
        window.setPen(QPen(Qt::red, 1));
        window.drawLine(x, ScopeView::kTop, x, ScopeView::kTop + view_.plot_h);
        window.drawLine(ScopeView::kLeft, y, ScopeView::kLeft + view_.plot_w, y);
    }
}

}  // namespace md::scope_ui
