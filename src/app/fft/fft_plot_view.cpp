// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fft/fft_plot_view.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "core/fft/fft_plot.h"

namespace md::fft_ui {
namespace {

const QColor kTextColour(0, 0, 128);
const QColor kGridColour(0, 96, 0);
const QColor kCurveColour(0, 0, 255);

QPoint PointOf(const fft::PlotPoint& p) {
    return QPoint(p.x, p.y);
}

// Texts are placed by their top-left corner.
void DrawText(QPainter& painter, const fft::PlotText& text) {
    painter.drawText(text.at.x, text.at.y + painter.fontMetrics().ascent(),
                     QString::fromStdString(text.text));
}

}  // namespace

FftPlotView::FftPlotView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FftPlot"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 240);
}

void FftPlotView::setSpectrum(std::span<const double> values, int size, bool power,
                              double maximum) {
    values_.assign(values.begin(), values.end());
    size_ = size;
    power_ = power;
    maximum_ = maximum;
    update();
}

void FftPlotView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    draw(painter, rect());
}

QImage FftPlotView::picture(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font());
    draw(painter, image.rect());
    return image;
}

void FftPlotView::draw(QPainter& painter, const QRect& rect) const {
    painter.fillRect(rect, Qt::white);
    const std::optional<fft::FftPlot> plot = fft::LayoutFftPlot(
        fft::PlotRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, size_, power_,
        values_, maximum_);
    if (!plot) {
        return;  // too small to show anything
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(kTextColour);
    DrawText(painter, plot->title);

    painter.setPen(QPen(kGridColour, 1, Qt::DotLine));
    for (const fft::PlotLine& line : plot->vertical_grid) {
        painter.drawLine(PointOf(line.from), PointOf(line.to));
    }
    for (const fft::PlotLine& line : plot->horizontal_grid) {
        painter.drawLine(PointOf(line.from), PointOf(line.to));
    }
    painter.setPen(kTextColour);
    for (const fft::PlotText& label : plot->axis_labels) {
        DrawText(painter, label);
    }
    DrawText(painter, plot->maximum_text);

    painter.setPen(QPen(kCurveColour, 2));
    QPolygon curve;
    curve.reserve(static_cast<int>(plot->curve.size()));
    for (const fft::PlotPoint& point : plot->curve) {
        curve << PointOf(point);
    }
    painter.drawPolyline(curve);
}

}  // namespace md::fft_ui
