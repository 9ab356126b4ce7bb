// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recordings/recording_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include "app/graph/graph_dlg.h"
#include "app/printing/printed_page.h"
#include "core/recordings/zerip_doc.h"

namespace md::recordings_ui {
using printing::LineHeight;
using printing::PaintTexts;
using printing::WidthIn;

int PrintData(QPagedPaintDevice& device, const recordings::CMyZeripDoc& doc,
              const recordings::PrintMoment& now) {
    if (doc.list0().empty()) {
        return 0;
    }
    QPainter painter(&device);
    const recordings::PageMetrics page = printing::UseTableFont(painter, device);
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<recordings::PrintedPage> pages =
        recordings::PrintDataPages(doc, page, WidthIn(metrics), now);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.newPage();
        }
        printing::PaintPage(painter, pages[i]);
    }
    return static_cast<int>(pages.size());
}

bool PrintGraph(QPagedPaintDevice& device, graph::CGraphDlg& graph,
                const recordings::CMyZeripDoc& doc, const recordings::PrintMoment& now) {
    QPainter painter(&device);
    const QFont default_font = painter.font();
    const QFontMetrics metrics = painter.fontMetrics();
    const recordings::PageMetrics page{device.width(), device.height(), LineHeight(metrics)};
    const graph::AxisSet& axes = graph.axes();
    const recordings::ScreenScales screen{axes.width_px, axes.height_px, axes.x_scale,
                                          axes.y_scale};
    const auto layout = recordings::PrintGraphLayout(doc, page, screen, WidthIn(metrics), now);
    if (!layout) {
        return false;
    }
    graph.DrawGraph(layout->font_height, layout->side_margin, layout->top_margin, true,
                    QRect(0, 0, layout->graph_width, layout->graph_height), layout->x_scale,
                    layout->y_scale, painter);
    painter.setFont(default_font);
    PaintTexts(painter, layout->texts);
    return true;
}

}  // namespace md::recordings_ui
