// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/print_layout.h"
#include "paint/graph_picture.h"

class QPagedPaintDevice;

namespace md::paint {

// Print Data: the point table of list 0 on as many pages of `device` as it
// needs (a printer, a PDF writer or the preview all take the same pages).
// Returns the number of pages; nothing is painted without points.
int PrintData(QPagedPaintDevice& device, const recordings::CMyZeripDoc& doc,
              const recordings::PrintMoment& now);

// Print Graph: the recording's trend graph as `graph` shows it (the same
// visible window; its X range grows as the screen's would), in the upper half
// of one page, and its statistics below. False without points.
bool PrintGraph(QPagedPaintDevice& device, GraphPicture& graph, const recordings::CMyZeripDoc& doc,
                const recordings::PrintMoment& now);

}  // namespace md::paint
