// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/osc_printer.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include "core/scope/scope_print_layout.h"
#include "paint/osc_drawing.h"
#include "paint/printed_page.h"

namespace md::paint {

// Prints a scope picture to a paged device, either as a graph on one page or as a table of its
// points. Both paths measure the page and font through the painter, let the core's layout place
// the texts, and paint the result with the shared page helpers. One painter stays open for the
// whole call and spans the pages.
void PrintOscGraph(QPagedPaintDevice& device, const ScopePicture& picture) {
    QPainter painter(&device);
    const QFont printer_font = painter.font();
    const recordings::PageMetrics page{device.width(), device.height(),
                                       LineHeight(painter.fontMetrics())};
    const ScopeView& view = picture.view;
    const scope::ScopeGraphLayout layout = scope::LayOutScopeGraph(
        picture.info, page,
        recordings::ScreenScales{view.plot_w, view.plot_h, view.x_scale, view.y_scale},
        WidthIn(painter.fontMetrics()));
    DrawScope(painter, picture, layout.side_margin, layout.font_height, layout.top_margin, true,
              QRect(0, 100, layout.width, layout.height), layout.x_scale, layout.y_scale);
    // The layout measured its texts in the printer's own font, so that font must be current again
    // before they are painted.
    painter.setFont(printer_font);
    painter.setPen(Qt::black);
    PaintTexts(painter, layout.texts);
}

int PrintOscData(QPagedPaintDevice& device, const ScopePicture& picture,
                 const recordings::PrintMoment& now) {
    QPainter painter(&device);
    const recordings::PageMetrics page = UseTableFont(painter, device);
    const std::vector<double> data = picture.shownData();
    const std::vector<recordings::PrintedPage> pages = scope::ScopeDataPages(
        picture.info, data, picture.spectrumView(), page, WidthIn(painter.fontMetrics()), now);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The device already stands on its first page, so n pages take n - 1 breaks.
        if (i > 0) {
            device.newPage();
        }
        PaintPage(painter, pages[i]);
    }
    return static_cast<int>(pages.size());
}

}  // namespace md::paint
