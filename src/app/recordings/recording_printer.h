// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/print_layout.h"

class QPagedPaintDevice;

namespace md::graph {
class CGraphDlg;
}  // namespace md::graph

namespace md::recordings_ui {

// Print Data: the point table of list 0 on as many pages of `device` as it
// needs (a printer, a PDF writer or the preview all take the same pages).
// Returns the number of pages; nothing is painted without points.
int PrintData(QPagedPaintDevice& device, const recordings::CMyZeripDoc& doc,
              const recordings::PrintMoment& now);

// Print Graph: the recording's trend graph as `graph` shows it, in the upper
// half of one page, and its statistics below. False without points.
bool PrintGraph(QPagedPaintDevice& device, graph::CGraphDlg& graph,
                const recordings::CMyZeripDoc& doc, const recordings::PrintMoment& now);

}  // namespace md::recordings_ui
