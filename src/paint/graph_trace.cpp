// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/graph_trace.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace md::paint {
namespace {

// The pixels one point mark covers around its point, rendered once by the
// paint engine itself.
const std::vector<QPoint>& MarkOffsets() {
    static const std::vector<QPoint> kOffsets = [] {
        constexpr int kCentre = 5;
        QImage stamp(2 * kCentre + 1, 2 * kCentre + 1, QImage::Format_RGB32);
        stamp.fill(Qt::black);
        {
            QPainter painter(&stamp);
            painter.setPen(QPen(Qt::white, 3));
            painter.drawEllipse(QRect(kCentre - 1, kCentre - 1, 2, 2));
        }
        std::vector<QPoint> covered;
        for (int y = 0; y < stamp.height(); ++y) {
            for (int x = 0; x < stamp.width(); ++x) {
                if (stamp.pixel(x, y) != QColor(Qt::black).rgb()) {
                    covered.emplace_back(x - kCentre, y - kCentre);
                }
            }
        }
        return covered;
    }();
    return kOffsets;
}
constexpr int kMarkReach = 5;

// Writes the marks into 32-bit pixels; `origin` is the device position of
// the painter's (0, 0), `area` the device rectangle that may be written.
void StampMarks(QImage& target, const QPolygon& pixels, QPoint origin, const QRect& area,
                QRgb rgb) {
    const std::vector<QPoint>& offsets = MarkOffsets();
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (const QPoint& pixel : pixels) {
        for (const QPoint& offset : offsets) {
            const QPoint at = pixel + offset + origin;
            if (area.contains(at)) {
                reinterpret_cast<QRgb*>(bits + at.y() * stride)[at.x()] = rgb;
            }
        }
    }
}

// An image the marks can be written into directly: 32-bit pixels, one pixel
// per unit, no transformation beyond a translation, not shared with a copy.
QImage* DirectTarget(QPainter& painter) {
    if (painter.device()->devType() != QInternal::Image ||
        painter.transform().type() > QTransform::TxTranslate) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(painter.device());
    const QImage::Format format = image->format();
    const bool plain = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                       format == QImage::Format_ARGB32_Premultiplied;
    if (!plain || image->devicePixelRatio() != 1.0 || !image->isDetached()) {
        return nullptr;
    }
    return image;
}

}  // namespace

QPolygon VisiblePixels(const std::vector<recordings::CObData>& points, PointSpan span,
                       const PlotMapping& map) {
    QPolygon pixels;
    pixels.reserve(static_cast<int>(span.last - span.first));
    for (std::int64_t i = span.first; i < span.last; ++i) {
        const recordings::CObData& point = points[static_cast<std::size_t>(i)];
        const QPoint pixel(map.x(point.index), map.y(point.value));
        if (pixels.isEmpty() || pixels.constLast() != pixel) {
            pixels.append(pixel);
        }
    }
    return pixels;
}

QPolygon ColumnOutline(const QPolygon& pixels) {
    QPolygon outline;
    outline.reserve(std::min<qsizetype>(pixels.size(), qsizetype{4} * 4096));
    qsizetype begin = 0;
    while (begin < pixels.size()) {
        qsizetype end = begin + 1;
        qsizetype lowest = begin;  // smallest y
        qsizetype highest = begin;
        while (end < pixels.size() && pixels[end].x() == pixels[begin].x()) {
            if (pixels[end].y() < pixels[lowest].y()) {
                lowest = end;
            }
            if (pixels[end].y() > pixels[highest].y()) {
                highest = end;
            }
            ++end;
        }
        // The run's first, lowest, highest and last vertex, in their order,
        // each once: a zero-length segment would change how lines join.
        qsizetype keep[4] = {begin, std::min(lowest, highest), std::max(lowest, highest), end - 1};
        qsizetype previous = -1;
        for (qsizetype i : keep) {
            if (i != previous) {
                outline.append(pixels[i]);
                previous = i;
            }
        }
        begin = end;
    }
    return outline;
}

void DrawMarks(QPainter& painter, const QPolygon& pixels, const QColor& colour,
               const QRect& bounds) {
    const QRect reach =
        pixels.boundingRect().adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach) & bounds;
    if (reach.isEmpty()) {
        return;
    }
    if (QImage* target = DirectTarget(painter)) {
        const QPoint origin = painter.transform().map(QPoint(0, 0));
        StampMarks(*target, pixels, origin, reach.translated(origin) & target->rect(),
                   colour.rgb());
        return;
    }
    // Any other surface (a printer, a scaled painter) gets all marks in one
    // transparent image drawn in a single transfer.
    QImage marks(reach.size(), QImage::Format_ARGB32_Premultiplied);
    marks.fill(Qt::transparent);
    StampMarks(marks, pixels, -reach.topLeft(), marks.rect(), qPremultiply(colour.rgba()));
    painter.drawImage(reach.topLeft(), marks);
}

}  // namespace md::paint
