// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace md::display {

// The moulded look shared by the meter body and the dial plate.
inline const QColor kHolsterLight(84, 89, 101);
inline const QColor kHolsterDark(46, 49, 57);
inline const QColor kFace(31, 33, 38);
inline const QColor kAccent(238, 140, 36);
inline const QColor kPrint(214, 216, 222);

// The face printing's font ("Arial", mapped to the installed sans face).
QFont PrintFont(int pixel_size, bool bold = true, int stretch = 100);

// A moulded shell: gradient holster, dark face inset, thin highlight on top.
void PaintShell(QPainter& painter, const QRectF& outer, qreal radius);

}  // namespace md::display
