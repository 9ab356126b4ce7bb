// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include "paint/graph_picture.h"

class QPainter;
class QRect;

namespace md::paint {

// The trend graph's axis labels' font at `pixel_size` pixels high.
QFont LabelFont(int pixel_size);

// Draws grid, polyline, marks, margins, axes and labels of `picture` into
// `rect` of `surface` with the given font height, margins and scales. The
// screen, the printer and the clipboard call it with their own geometry;
// `printing` fills the margins white and darkens light colours. Before
// drawing, the X range of the picture's axes grows to take the newest point.
void DrawGraph(GraphPicture& picture, int font_height, int side_margin, int top_margin,
               bool printing, const QRect& rect, double x_scale, double y_scale, QPainter& surface);

}  // namespace md::paint
