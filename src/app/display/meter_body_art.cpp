// SPDX-License-Identifier: GPL-3.0-or-later
// The meter body picture (300 x 700): the display head with its screen bezel and
// keys, and the terminal block with the four input jacks. The band between them
// is covered by the dial plate (dial_art.cpp).
#include "app/display/body_style.h"
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace md::display {

namespace {

void PaintScreenBezel(QPainter& painter) {
    const QRectF bezel = QRectF(kLcdRect).adjusted(-12, -12, 12, 12);
    QLinearGradient gradient(bezel.topLeft(), bezel.bottomLeft());
    gradient.setColorAt(0, QColor(12, 13, 15));
    gradient.setColorAt(1, QColor(26, 28, 32));
    painter.setPen(QPen(QColor(90, 95, 106), 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(bezel, 9, 9);
    // Recessed glass edge right around the LCD.
    painter.setPen(QPen(QColor(6, 6, 8), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(kLcdRect).adjusted(-2, -2, 2, 2));
}

void PaintBrandStrip(QPainter& painter) {
    painter.setPen(kPrint);
    painter.setFont(PrintFont(11, true, 110));
    painter.drawText(QRectF(30, 26, 170, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("DIGITAL MULTIMETER"));
    const QRectF badge(206, 27, 64, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    painter.drawRoundedRect(badge, 4, 4);
    painter.setPen(QColor(30, 30, 30));
    painter.setFont(PrintFont(11));
    painter.drawText(badge, Qt::AlignCenter, QStringLiteral("TRUE RMS"));
}

void PaintKey(QPainter& painter, const QRectF& key, const QString& label, bool accent) {
    QLinearGradient gradient(key.topLeft(), key.bottomLeft());
    gradient.setColorAt(0, accent ? kAccent.lighter(115) : QColor(96, 101, 114));
    gradient.setColorAt(1, accent ? kAccent.darker(125) : QColor(58, 61, 70));
    painter.setPen(QPen(QColor(14, 15, 18), 1.2));
    painter.setBrush(gradient);
    painter.drawRoundedRect(key, 8, 8);
    painter.setPen(accent ? QColor(28, 28, 28) : kPrint);
    painter.setFont(PrintFont(10));
    painter.drawText(key, Qt::AlignCenter, label);
}

void PaintKeys(QPainter& painter) {
    const QString labels[2][4] = {
        {QStringLiteral("HOLD"), QStringLiteral("RANGE"), QStringLiteral("REL \u0394"),
         QStringLiteral("MAX MIN")},
        {QStringLiteral("PEAK"), QStringLiteral("Hz %"), QStringLiteral("SELECT"),
         QStringLiteral("BLE")},
    };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRectF key(27 + column * 63, 282 + row * 46, 55, 32);
            PaintKey(painter, key, labels[row][column], row == 1 && column == 2);
        }
    }
}

void PaintJack(QPainter& painter, QPointF centre, const QColor& ring, const QString& label) {
    QRadialGradient collar(centre, 22, centre - QPointF(6, 6));
    collar.setColorAt(0, QColor(110, 114, 124));
    collar.setColorAt(1, QColor(40, 42, 48));
    painter.setPen(QPen(QColor(12, 12, 14), 1));
    painter.setBrush(collar);
    painter.drawEllipse(centre, 22, 22);
    painter.setBrush(ring);
    painter.drawEllipse(centre, 15, 15);
    painter.setBrush(QColor(8, 8, 10));
    painter.drawEllipse(centre, 7, 7);
    painter.setPen(kPrint);
    painter.setFont(PrintFont(10));
    painter.drawText(QRectF(centre.x() - 34, centre.y() - 46, 68, 16), Qt::AlignCenter, label);
}

void PaintTerminals(QPainter& painter) {
    const QColor red(196, 32, 36);
    const QColor black(20, 20, 22);
    PaintJack(painter, QPointF(52, 626), red, QStringLiteral("10A"));
    PaintJack(painter, QPointF(117, 626), red, QStringLiteral("mA \u00b5A"));
    PaintJack(painter, QPointF(183, 626), black, QStringLiteral("COM"));
    PaintJack(painter, QPointF(248, 626), red, QStringLiteral("V\u03a9Hz"));

    painter.setPen(QColor(170, 172, 180));
    painter.setFont(PrintFont(9, false));
    painter.drawText(QRectF(20, 656, 260, 14), Qt::AlignCenter,
                     QStringLiteral("10A MAX FUSED    \u26a0 CAT III 600V    1000V MAX"));
}

}  // namespace

void PaintMeterBody(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintShell(painter, QRectF(4, 4, 292, 384), 30);
    PaintShell(painter, QRectF(4, 558, 292, 138), 24);
    PaintBrandStrip(painter);
    PaintScreenBezel(painter);
    PaintKeys(painter);
    PaintTerminals(painter);
}

}  // namespace md::display
