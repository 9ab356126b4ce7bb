#pragma once

#include "display/left_dlg.h"
#include "protocol/meter_events.h"
#include "protocol/reading.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <string>

namespace md::display {
class LcdScreen;
}

namespace md::test {

// A Basic VDC reading of 1.234 on a 24-hour meter, 31 Dec 2025 09:05, auto range.
Reading BasicReading();

// One reading per display mode, as the meter sends them, for the screen pictures.
Reading SampleReading(DisplayMode mode);

// The event a decoder hands over for `reading` in `mode`.
ReadingEvent EventFor(DisplayMode mode, const Reading& reading, int dial_position = 6);

// The LCD as the panel shows it after `event` (one device pixel per panel pixel).
QImage RenderLcd(const ReadingEvent& event);
QImage LcdOf(CLeftDlg& panel);

// An LCD of the panel's size on which `draw` paints, with the panel's artwork and
// fonts; used to build what a region of a screen must look like.
QImage DrawExpectedLcd(const std::function<void(display::LcdScreen&)>& draw);

// Number of pixels in `area` where the two images differ by more than `tolerance`
// in any colour channel.
int DifferingPixels(const QImage& actual, const QImage& expected, const QRect& area,
                    int tolerance = 0);

// Bounding box of the pixels of `image` that are exactly `colour`.
QRect BoundingBoxOf(const QImage& image, const QColor& colour);

}  // namespace md::test
