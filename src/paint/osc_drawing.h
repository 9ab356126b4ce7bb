// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "paint/scope_view.h"

class QPainter;
class QRect;

namespace md::paint {

// Draws `picture` as the meter's scope screen into `area` of `surface` with
// side margin m, font height f, top margin t, at the given scales: grid,
// trigger marker, cursors, trace, frame, header and bottom readouts, trigger
// box, speed and zero-level markers. `printing` draws dark on white for
// paper. Used by the screen and the printouts.
void DrawScope(QPainter& surface, const ScopePicture& picture, int m, int f, int t, bool printing,
               const QRect& area, double x_scale, double y_scale);

}  // namespace md::paint
