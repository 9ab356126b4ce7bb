// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_fixtures.h"

#include "app/display/lcd_screen.h"
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace md::test {

protocol::Reading BasicReading() {
    protocol::Reading r;
    r.function = "VDC";
    r.flag_b = true;
    r.value = 1.234f;
    r.ol_value = 6;
    r.unit = "VDC";
    r.decimals = 3;
    r.year = 25;
    r.month = 12;
    r.day = 31;
    r.hour = 9;
    r.minute = 5;
    r.second = 7;
    r.clock_24h = true;
    r.date_order = true;
    return r;
}

protocol::Reading SampleReading(protocol::DisplayMode mode) {
    protocol::Reading r = BasicReading();
    switch (mode) {
        case protocol::DisplayMode::Basic:
            break;
        case protocol::DisplayMode::MaxMinAvg:
            r.value = 3.301f;
            r.sub1_value = 3.412f;
            r.sub2_value = 3.105f;
            r.sub3_value = 3.298f;
            r.sub1_decimals = r.sub2_decimals = r.sub3_decimals = 3;
            r.sub1_unit = r.sub2_unit = r.sub3_unit = "VDC";
            r.sub1_time = "00:12:40";
            r.sub2_time = "00:03:05";
            r.sub3_time = "01:20:00";
            r.sub3_hour = 1;
            r.sub3_minute = 20;
            r.flag_a = true;  // Hold beside the Min Max mark
            r.hour = 11;
            r.minute = 30;
            r.second = 0;
            r.clock_24h = false;
            break;
        case protocol::DisplayMode::Relative:
            r.rel_reference = 1.000f;
            r.rel_value = 0.234f;
            break;
        case protocol::DisplayMode::Peak:
            r.function = "VAC";
            r.unit = "VAC";
            r.value = 10.0f;
            r.ol_value = 60;
            r.decimals = 2;
            r.sub1_value = 14.14f;
            r.sub2_value = -14.14f;
            r.sub3_value = 10.01f;
            r.sub1_decimals = r.sub2_decimals = r.sub3_decimals = 2;
            r.sub1_unit = r.sub2_unit = r.sub3_unit = "VAC";
            r.sub1_time = "00:00:12";
            r.sub2_time = "00:00:31";
            r.sub3_time = "00:01:00";
            r.sub3_minute = 1;
            break;
        case protocol::DisplayMode::DcAc:
            r.function = "DC+AC(V)";
            r.unit = "VAC";
            r.value = 5.012f;
            r.dcac_first = 5.012f;
            r.dcac_second = 0.127f;
            r.dcac_second_unit = "VDC";
            r.dcac_kind = 3;
            r.flag_a = true;
            r.flag_b = false;
            break;
        case protocol::DisplayMode::AcDual:
            r.function = "VAC";
            r.unit = "VAC";
            r.value = 229.8f;
            r.ol_value = 600;
            r.decimals = 1;
            r.second_value = 50.02f;
            r.second_unit = "Hz";
            break;
        case protocol::DisplayMode::Frequency:
            r.function = "HZ";
            r.unit = "HZ";
            r.value = 50.0f;
            r.duty = 49.87f;
            break;
    }
    return r;
}

protocol::ReadingEvent EventFor(protocol::DisplayMode mode, const protocol::Reading& reading,
                                int dial_position) {
    protocol::ReadingEvent event;
    event.mode = mode;
    event.panel = reading;
    event.reading = reading;
    event.display_mode = static_cast<int>(mode) + 1;
    event.dial_position = dial_position;
    return event;
}

QImage LcdOf(display::CLeftDlg& panel) {
    return panel.composePanel(1.0).copy(display::CLeftDlg::lcdRect());
}

QImage RenderLcd(const protocol::ReadingEvent& event) {
    display::CLeftDlg panel;
    panel.applyReading(event);
    return LcdOf(panel);
}

QImage DrawExpectedLcd(const std::function<void(display::LcdScreen&)>& draw) {
    display::PanelArtwork artwork(1.0);
    protocol::Reading reading;
    int dial = 0;
    display::LcdScreen screen(display::CLeftDlg::lcdRect().size(), artwork, reading, dial);
    draw(screen);
    return screen.finish();
}

QRect BoundingBoxOf(const QImage& image, const QColor& colour) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (argb.pixel(x, y) == colour.rgba())
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace md::test
