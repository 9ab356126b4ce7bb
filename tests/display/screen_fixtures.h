// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/display/left_dlg.h"
#include "core/protocol/meter_events.h"
#include "core/protocol/reading.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <string>

#include "../image_compare.h"

namespace md::display {
class LcdScreen;
}  // namespace md::display

namespace md::display {}

namespace md::test {

// A Basic VDC reading of 1.234 on a 24-hour meter, 31 Dec 2025 09:05, auto range.
protocol::Reading BasicReading();

// One reading per display mode, as the meter sends them, for the screen pictures.
protocol::Reading SampleReading(protocol::DisplayMode mode);

// The event a decoder hands over for `reading` in `mode`.
protocol::ReadingEvent EventFor(protocol::DisplayMode mode, const protocol::Reading& reading,
                                int dial_position = 6);

// The LCD as the panel shows it after `event` (one device pixel per panel pixel).
QImage RenderLcd(const protocol::ReadingEvent& event);
QImage LcdOf(display::CLeftDlg& panel);

// An LCD of the panel's size on which `draw` paints, with the panel's artwork and
// fonts; used to build what a region of a screen must look like.
QImage DrawExpectedLcd(const std::function<void(display::LcdScreen&)>& draw);

// Bounding box of the pixels of `image` that are exactly `colour`.
QRect BoundingBoxOf(const QImage& image, const QColor& colour);

}  // namespace md::test
