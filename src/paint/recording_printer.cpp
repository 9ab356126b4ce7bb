// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/recording_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include "core/recordings/zerip_doc.h"
#include "paint/graph_drawing.h"
#include "paint/printed_page.h"

namespace md::paint {

// Prints a recording, either the point table of its list 0 or its trend graph with statistics.
// Both take the page measures from the painter, pass them with a text width function to the core's
// layout, and paint what comes back.
int PrintData(QPagedPaintDevice& device, const recordings::CMyZeripDoc& doc,
              const recordings::PrintMoment& now) {
    // Checked before the painter opens the device, so a printer starts no job for an empty
    // recording.
    if (doc.list0().empty()) {
        return 0;
    }
    QPainter painter(&device);
    const recordings::PageMetrics page = UseTableFont(painter, device);
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<recordings::PrintedPage> pages =
        recordings::PrintDataPages(doc, page, WidthIn(metrics), now);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.newPage();
        }
        PaintPage(painter, pages[i]);
    }
    return static_cast<int>(pages.size());
}

bool PrintGraph(QPagedPaintDevice& device, GraphPicture& graph, const recordings::CMyZeripDoc& doc,
                const recordings::PrintMoment& now) {
    QPainter painter(&device);
    // Kept because the layout measures its texts in this font, while DrawGraph is given a font
    // height of its own.
    const QFont default_font = painter.font();
    const QFontMetrics metrics = painter.fontMetrics();
    const recordings::PageMetrics page{device.width(), device.height(), LineHeight(metrics)};
    const AxisSet& axes = graph.axes;
    const recordings::ScreenScales screen{axes.width_px, axes.height_px, axes.x_scale,
                                          axes.y_scale};
    const auto layout = recordings::PrintGraphLayout(doc, page, screen, WidthIn(metrics), now);
    // Without a layout the call ends with nothing painted, though the painter has been opened on
    // the device by then.
    if (!layout) {
        return false;
    }
    DrawGraph(graph, layout->font_height, layout->side_margin, layout->top_margin, true,
              QRect(0, 0, layout->graph_width, layout->graph_height), layout->x_scale,
              layout->y_scale, painter);
    painter.setFont(default_font);
    PaintTexts(painter, layout->texts);
    return true;
}

}  // namespace md::paint
