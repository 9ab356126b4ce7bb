// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

namespace md::display {

// The panel's layout comes from a dialog template measured in dialog units of
// its font ("MS Shell Dlg" 8): one horizontal unit is a quarter of the font's
// average character width (6 px), one vertical unit an eighth of its height (13 px).
constexpr int kDialogBaseX = 6;
constexpr int kDialogBaseY = 13;

// Dialog units to pixels, rounded half away from zero as the platform does.
constexpr int DialogUnitsToPixelsX(int units) {
    return (units * kDialogBaseX * 2 + 4) / 8;
}
constexpr int DialogUnitsToPixelsY(int units) {
    return (units * kDialogBaseY * 2 + 8) / 16;
}

// A rectangle given in dialog units, mapped edge by edge as the platform maps it.
constexpr QRect DialogRectToPixels(int x, int y, int width, int height) {
    const int left = DialogUnitsToPixelsX(x);
    const int top = DialogUnitsToPixelsY(y);
    return QRect(left, top, DialogUnitsToPixelsX(x + width) - left,
                 DialogUnitsToPixelsY(y + height) - top);
}

// Panel window: 237 x 434 dialog units.
constexpr QSize kPanelSize(DialogUnitsToPixelsX(237), DialogUnitsToPixelsY(434));

// The LCD rectangle: control 1005 at 23,46 size 154x107 dialog units.
constexpr QRect kLcdRect = DialogRectToPixels(23, 46, 154, 107);

constexpr QPoint kBodyOrigin(0, 0);
constexpr QSize kBodySize(300, 700);
constexpr QPoint kDialPlateOrigin(1, 391);
constexpr QSize kDialPlateSize(299, 164);
constexpr int kDialPlateCount = 12;

// Colours of the panel and the LCD.
inline const QColor kPanelColour{178, 177, 198};
inline const QColor kLcdColour{128, 140, 128};
inline const QColor kStripColour{60, 60, 60};  // header strip and bar graph
inline const QColor kHeaderTextColour{255, 255, 255};
inline const QColor kLcdTextColour{0, 0, 0};
inline const QColor kWaveformPanelColour{100, 100, 100};

}  // namespace md::display
