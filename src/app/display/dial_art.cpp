// SPDX-License-Identifier: GPL-3.0-or-later
// The dial plate: the band between the keys and the jacks, with the meter's
// rotary selector. One picture per dial position; the knob's pointer and the
// lit name show which function the meter is on.
#include "app/display/body_style.h"
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace md::display {

namespace {

// Where each dial position sits around the knob, in the order a meter's selector
// runs: OFF, the voltage ranges, resistance, temperature, the special function and
// the scope, then the current ranges. Position 9 is never reported; it keeps an
// unnamed detent at the end of the travel.
struct DialSlot {
    int position;
    const char* name;  // empty for a bare detent
};
constexpr std::array<DialSlot, kDialPlateCount> kSlots{{
    {0, "OFF"},
    {5, "V~"},
    {6, "V"},  // followed by the direct-current mark
    {7, "mV"},
    {8, "\u03a9"},
    {4, "\u00b0C\u00b0F"},
    {10, "FUNC"},
    {11, "OSC"},
    {1, "\u00b5A"},
    {2, "mA"},
    {3, "A"},
    {9, ""},
}};

constexpr qreal kFirstSlotDegrees = -150;
constexpr qreal kTravelDegrees = 300;
constexpr qreal kKnobRadius = 31;
constexpr qreal kDetentRadius = 38;
constexpr QSizeF kNameOrbit(86, 55);  // half axes of the ellipse the names sit on

int SlotOf(int position) {
    for (int slot = 0; slot < kDialPlateCount; ++slot) {
        if (kSlots[slot].position == position)
            return slot;
    }
    return 0;
}

// A point `radius` out from the centre in the direction `degrees` clockwise from
// twelve o'clock; an orbit of two radii gives an ellipse.
QPointF Around(qreal degrees, qreal radius_x, qreal radius_y) {
    const qreal radians = degrees * std::numbers::pi / 180;
    return DialCentre() + QPointF(radius_x * std::sin(radians), -radius_y * std::cos(radians));
}

// The direct-current mark: a solid bar over three dashes.
void PaintDirectCurrentMark(QPainter& painter, QPointF left, qreal width) {
    const QPen pen = painter.pen();
    painter.setPen(QPen(pen.color(), 1.4, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(left, left + QPointF(width, 0));
    const qreal dash = width / 5;
    for (int i = 0; i < 3; ++i) {
        const QPointF from = left + QPointF(i * 2 * dash, 3.5);
        painter.drawLine(from, from + QPointF(dash, 0));
    }
    painter.setPen(pen);
}

void PaintName(QPainter& painter, const DialSlot& slot, qreal degrees, bool selected) {
    const QPointF at = Around(degrees, kNameOrbit.width(), kNameOrbit.height());
    if (*slot.name == '\0') {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPrint.darker(160));
        painter.drawEllipse(at, 2, 2);
        return;
    }
    const QFont font = PrintFont(11, selected);
    painter.setFont(font);
    painter.setPen(selected ? kAccent : kPrint);
    const QString name = QString::fromUtf8(slot.name);
    const bool direct_current = slot.position == 6;
    const QFontMetricsF metrics(font);
    const qreal mark_width = direct_current ? 10 : 0;
    const qreal width = metrics.horizontalAdvance(name) + mark_width;
    const QRectF box(at.x() - width / 2, at.y() - metrics.height() / 2, width, metrics.height());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (direct_current) {
        PaintDirectCurrentMark(painter, QPointF(box.right() - mark_width + 1, box.center().y() - 2),
                               mark_width - 1);
    }
}

void PaintDetents(QPainter& painter, int selected_slot) {
    for (int slot = 0; slot < kDialPlateCount; ++slot) {
        const qreal degrees = DialPointerAngle(kSlots[slot].position);
        painter.setPen(QPen(slot == selected_slot ? kAccent : kPrint.darker(130), 2, Qt::SolidLine,
                            Qt::RoundCap));
        painter.drawLine(Around(degrees, kDetentRadius, kDetentRadius),
                         Around(degrees, kDetentRadius + 5, kDetentRadius + 5));
    }
}

// The knob: a ribbed disc with a grip bar across it; the bar's lit end points at
// the selected name.
void PaintKnob(QPainter& painter, qreal degrees) {
    const QPointF centre = DialCentre();
    QRadialGradient body(centre, kKnobRadius, centre - QPointF(9, 9));
    body.setColorAt(0, QColor(120, 125, 137));
    body.setColorAt(1, QColor(38, 40, 46));
    painter.setPen(QPen(QColor(12, 12, 14), 1.2));
    painter.setBrush(body);
    painter.drawEllipse(centre, kKnobRadius, kKnobRadius);

    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    QLinearGradient grip(QPointF(-7, 0), QPointF(7, 0));
    grip.setColorAt(0, QColor(70, 74, 84));
    grip.setColorAt(0.5, QColor(104, 109, 121));
    grip.setColorAt(1, QColor(54, 57, 65));
    painter.setPen(QPen(QColor(14, 15, 18), 1));
    painter.setBrush(grip);
    painter.drawRoundedRect(QRectF(-7, -kKnobRadius + 2, 14, 2 * kKnobRadius - 4), 5, 5);
    painter.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -kKnobRadius + 6), QPointF(0, -kKnobRadius / 3));
    painter.restore();
}

}  // namespace

QPointF DialCentre() {
    return QPointF(149.5, 84);
}

qreal DialPointerAngle(int position) {
    return kFirstSlotDegrees + SlotOf(position) * kTravelDegrees / (kDialPlateCount - 1);
}

void PaintDialPlate(QPainter& painter, int dial_position) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintShell(painter, QRectF(3, 2, 292, 160), 22);
    const int selected = SlotOf(dial_position);
    for (int slot = 0; slot < kDialPlateCount; ++slot) {
        PaintName(painter, kSlots[slot], DialPointerAngle(kSlots[slot].position), slot == selected);
    }
    PaintDetents(painter, selected);
    PaintKnob(painter, DialPointerAngle(dial_position));
}

}  // namespace md::display
