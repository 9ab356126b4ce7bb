// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace md::display {

// A font asked for the way the meter's screens ask for it: by cell height (ascent
// plus descent) and average character width in pixels. The face is sized so that
// its cell is `cell_height` high; `x_scale` then widens or narrows its glyphs to
// the requested average width (text is drawn and measured with that scale).
struct CellFont {
    QFont font;
    qreal x_scale = 1.0;
};

CellFont MakeCellFont(const QString& family, int cell_height, int average_width);

// The three LCD fonts: face "Time New Roman", weight 400.
CellFont LcdBigFont();    // height 36, width 20: the main reading
CellFont LcdSmallFont();  // height 17, width 6: header, rows and labels
CellFont LcdScaleFont();  // height 10, width 5: bar graph scale

}  // namespace md::display
