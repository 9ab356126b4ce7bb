// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/body_style.h"

#include <QLinearGradient>
#include <QPainter>

namespace md::display {

QFont PrintFont(int pixel_size, bool bold, int stretch) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    font.setStretch(stretch);
    return font;
}

void PaintShell(QPainter& painter, const QRectF& outer, qreal radius) {
    QLinearGradient holster(outer.topLeft(), outer.topRight());
    holster.setColorAt(0, kHolsterDark);
    holster.setColorAt(0.18, kHolsterLight);
    holster.setColorAt(0.82, kHolsterLight);
    holster.setColorAt(1, kHolsterDark);
    painter.setPen(QPen(QColor(24, 25, 29), 1.5));
    painter.setBrush(holster);
    painter.drawRoundedRect(outer, radius, radius);

    const QRectF face = outer.adjusted(11, 11, -11, -11);
    painter.setPen(QPen(QColor(105, 110, 122), 1));
    painter.setBrush(kFace);
    painter.drawRoundedRect(face, radius - 10, radius - 10);
}

}  // namespace md::display
