// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scope/osc_graph.h"

#include <QPaintEvent>
#include <QPainter>

#include "core/scope/scope_cursors.h"
#include "paint/osc_drawing.h"

namespace md::scope_ui {
using paint::ScopeMapping;
using paint::ScopeView;

namespace {

// Draws the scope picture into a cached image and lays the zoom rectangle and the crosshair over
// it. Changes to the picture or its view go through repaintGraph(), which marks the image stale; a
// plain update() reuses it, so following the mouse does not draw the trace again. showCapture()
// fills picture_, drops the gestures in progress and resets the view.
constexpr int kScreenMargin = 25;
constexpr int kScreenTop = 50;
constexpr int kScreenFont = 24;
const QColor kBackground(31, 26, 23);
const QColor kZoomRectangle(100, 105, 155);

}  // namespace

COSCGraph::COSCGraph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OscGraph"));
    // paintEvent covers the whole exposed area from the image, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(paint::kSmallestGraphWidth, paint::kSmallestGraphHeight);
    paint::ResetScopeView(picture_.view, width(), height());
}

void COSCGraph::showCapture(const scope::WaveformRecord& record, int count) {
    paint::ShowCapturePoints(picture_, record, count);
    // The zoom corners and the readout index belong to the capture just replaced.
    zooming_ = false;
    dragging_ = false;
    readout_on_ = false;
    readout_index_ = -1;
    emit readoutChanged(QString());
    resetView();
}

void COSCGraph::resetView() {
    paint::ResetScopeView(picture_.view, width(), height());
    repaintGraph();
}

void COSCGraph::repaintGraph() {
    buffer_valid_ = false;
    update();
}

void COSCGraph::resizeEvent(QResizeEvent* /*event*/) {
    paint::ResizeScopeView(picture_.view, width(), height());
    repaintGraph();
}

QString COSCGraph::readoutText() const {
    if (!readout_on_ || readout_index_ < 0 || readout_index_ >= picture_.points) {
        return QString();
    }
    return QString::fromStdString(
        scope::ReadoutText(picture_.info, spectrumView(), readout_index_,
                           picture_.data[static_cast<std::size_t>(readout_index_)]));
}

void COSCGraph::paintEvent(QPaintEvent* event) {
    const double ratio = devicePixelRatio();
    // The size is compared in device pixels, so moving to a screen with another ratio also
    // rebuilds the image: 600 x 400 at ratio 1.5 needs 900 x 600.
    if (!buffer_valid_ || buffer_.size() != size() * ratio) {
        buffer_ = QImage(size() * ratio, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(ratio);
        QPainter painter(&buffer_);
        painter.fillRect(rect(), kBackground);
        paint::DrawScope(painter, picture_, kScreenMargin, kScreenFont, kScreenTop, false, rect(),
                         picture_.view.x_scale, picture_.view.y_scale);
        buffer_valid_ = true;
    }
    QPainter window(this);
    const QRect area = event->rect();
    // The target is in widget coordinates, the source in image pixels: at ratio 2, an area at (10,
    // 20) is read from (20, 40).
    window.drawImage(area.topLeft(), buffer_,
                     QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    // Overlays: the zoom rectangle and the readout's crosshair.
    if (zooming_) {
        window.setPen(QPen(kZoomRectangle, 1, Qt::DotLine));
        window.setBrush(Qt::NoBrush);
        // Dragging up or left puts the corner before the start; normalized() swaps the edges.
        window.drawRect(QRect(zoom_start_, zoom_corner_).normalized());
    }
    if (readout_on_ && readout_index_ >= 0 && readout_index_ < picture_.points) {
        const ScopeMapping map(picture_.view);
        const int x = map.x(readout_index_);
        const int y = map.y(picture_.data[static_cast<std::size_t>(readout_index_)]);
        window.setPen(QPen(Qt::red, 1));
        window.drawLine(x, ScopeView::kTop, x, ScopeView::kTop + picture_.view.plot_h);
        window.drawLine(ScopeView::kLeft, y, ScopeView::kLeft + picture_.view.plot_w, y);
    }
}

}  // namespace md::scope_ui
