// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include "paint/graph_axes.h"

namespace md::recordings {
class CMyZeripDoc;
}  // namespace md::recordings

namespace md::paint {

// Colours of one trend graph (changed per recording by the graph settings).
// The two extra line colours are kept for the settings dialog; nothing draws them.
struct GraphColours {
    QColor background_colour{131, 180, 170};
    QColor border_colour{236, 233, 216};
    QColor grid_colour{255, 0, 0};
    QColor line_colour{255, 255, 0};
    QColor line2_colour{0, 200, 200};
    QColor line3_colour{0, 0, 255};
    QColor point_colour{0, 255, 0};
};

// What the trend graph shows: point list 0 of `doc` (nothing without a
// recording) in the visible window of `axes`, in `colours`, with or without
// point marks. The graph window keeps it; the screen, Print > Graph, the
// clipboard and meterdesk-cli draw it (DrawGraph).
struct GraphPicture {
    const recordings::CMyZeripDoc* doc = nullptr;
    AxisSet axes;
    GraphColours colours;
    bool mark_points = true;
    // The mouse tools set a visible window of their own: the X range no
    // longer grows, a live recording slides it instead.
    bool zoomed = false;
    // A mouse tool's drag is under way: a zoomed live graph does not slide.
    bool dragging = false;
};

}  // namespace md::paint
