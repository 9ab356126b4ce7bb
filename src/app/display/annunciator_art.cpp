// SPDX-License-Identifier: GPL-3.0-or-later
// The small pictures of the panel: annunciators and symbols printed in the LCD's
// black segments on a transparent ground, and the no-signal plate.
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace md::display {

namespace {

QFont SegmentFont(int pixel_size, int stretch = 100) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixel_size);
    font.setBold(true);
    font.setStretch(stretch);
    return font;
}

// Text in a box, aligned as asked. Words on annunciators that share the header
// row are kept apart from each other: the Hold text sits at the right end of its
// image, the mode texts at the left end of theirs.
void Label(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
           Qt::Alignment alignment) {
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, alignment | Qt::AlignVCenter, text);
}

// An outlined tag as the meter prints its mode marks: text in a thin frame.
void Tag(QPainter& painter, const QRectF& box, const QString& text, const QFont& font) {
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    Label(painter, box, text, font, Qt::AlignHCenter);
}

void PaintDelta(QPainter& painter) {
    QPainterPath triangle;
    triangle.moveTo(12.5, 3);
    triangle.lineTo(23, 22);
    triangle.lineTo(2, 22);
    triangle.closeSubpath();
    painter.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(triangle);
}

}  // namespace

void PaintNoSignalPlate(QPainter& painter) {
    const QRect plate(0, 0, 189, 50);
    const QColor red(200, 16, 16);
    painter.fillRect(plate, kLcdColour);
    // A crisp two-pixel frame around the words, like a stamp on the glass.
    painter.fillRect(QRect(0, 0, 189, 2), red);
    painter.fillRect(QRect(0, 48, 189, 2), red);
    painter.fillRect(QRect(0, 0, 2, 50), red);
    painter.fillRect(QRect(187, 0, 2, 50), red);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(red);
    painter.setFont(SegmentFont(28, 110));
    painter.drawText(plate, Qt::AlignCenter, QStringLiteral("NO RECV"));
}

void PaintAnnunciator(QPainter& painter, int id) {
    painter.setRenderHint(QPainter::Antialiasing);
    switch (id) {
        case art::kHold:
            Tag(painter, QRectF(15, 1, 28, 14), QStringLiteral("HOLD"), SegmentFont(9, 90));
            break;
        case art::kAutoRange:
            Label(painter, QRectF(0, 0, 83, 19), QStringLiteral("AUTO RANGE"), SegmentFont(10),
                  Qt::AlignLeft);
            break;
        case art::kManualRange:
            Label(painter, QRectF(0, 0, 83, 19), QStringLiteral("MANUAL RANGE"),
                  SegmentFont(10, 88), Qt::AlignLeft);
            break;
        case art::kMinMax:
            Label(painter, QRectF(0, 0, 40, 14), QStringLiteral("MAX MIN"), SegmentFont(9, 85),
                  Qt::AlignLeft);
            break;
        case art::kPeak:
            Label(painter, QRectF(0, 0, 40, 13), QStringLiteral("PEAK"), SegmentFont(10),
                  Qt::AlignLeft);
            break;
        case art::kRel:
            Label(painter, QRectF(0, 0, 40, 16), QStringLiteral("REL"), SegmentFont(11),
                  Qt::AlignLeft);
            break;
        case art::kDelta:
            PaintDelta(painter);
            break;
        case art::kDegreeC:
            Label(painter, QRectF(0, 0, 20, 17), QStringLiteral("\u00b0C"), SegmentFont(13),
                  Qt::AlignLeft);
            break;
        case art::kDegreeF:
            Label(painter, QRectF(0, 0, 20, 17), QStringLiteral("\u00b0F"), SegmentFont(13),
                  Qt::AlignLeft);
            break;
        default:
            break;
    }
}

}  // namespace md::display
