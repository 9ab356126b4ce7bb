// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/graph_trace.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace md {
namespace {

QImage Polyline(const QPolygon& polygon) {
    QImage image(120, 220, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::yellow, 1));
    painter.drawPolyline(polygon);
    return image;
}

TEST(ColumnOutline, DrawsTheSamePixelsAsEveryVertexWithAFewPerColumn) {
    // 3000 vertices over 100 columns, jumping up and down within each column.
    QPolygon pixels;
    unsigned state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        const QPoint pixel(10 + i / 30, 10 + static_cast<int>((state >> 16) % 200));
        if (pixels.isEmpty() || pixels.constLast() != pixel) {
            pixels.append(pixel);
        }
    }
    // A column of a single vertex and one of two keep them all.
    pixels.append(QPoint(111, 50));
    pixels.append(QPoint(112, 60));
    pixels.append(QPoint(112, 70));

    const QPolygon outline = paint::ColumnOutline(pixels);
    EXPECT_LE(outline.size(), 4 * 100 + 3);
    EXPECT_EQ(outline.constFirst(), pixels.constFirst());
    EXPECT_EQ(outline.constLast(), pixels.constLast());
    EXPECT_EQ(Polyline(outline), Polyline(pixels));
}

TEST(DrawMarks, PaintsTheSameMarksOnAnImageAndThroughAPainterThatScales) {
    const QPolygon pixels({QPoint(10, 10), QPoint(30, 12), QPoint(3, 45)});
    QImage direct(60, 60, QImage::Format_RGB32);
    direct.fill(Qt::black);
    {
        QPainter painter(&direct);
        painter.translate(2, 3);
        paint::DrawMarks(painter, pixels, Qt::green, QRect(0, 0, 40, 40));
    }
    // Twice the size through a scaled painter, then back: the same marks.
    QImage scaled(120, 120, QImage::Format_RGB32);
    scaled.fill(Qt::black);
    {
        QPainter painter(&scaled);
        painter.scale(2, 2);
        painter.translate(2, 3);
        paint::DrawMarks(painter, pixels, Qt::green, QRect(0, 0, 40, 40));
    }
    EXPECT_EQ(scaled.scaled(60, 60), direct);
    EXPECT_EQ(direct.pixel(12, 13), QColor(Qt::green).rgb()) << "a mark on its point";
    EXPECT_EQ(direct.pixel(5, 48), QColor(Qt::black).rgb()) << "outside the bounds";
}

}  // namespace
}  // namespace md
