#pragma once

#include "core/recordings/print_layout.h"

class QPagedPaintDevice;

namespace md::scope_ui {

class COSCGraph;

// Print Graph of the oscilloscope window: the scope graph as `graph` shows
// it (the same visible window) in the upper half of one page of `device`,
// black on white, and the capture's readouts below it.
void PrintOscGraph(QPagedPaintDevice& device, const COSCGraph& graph);

// Print Data: the points `graph` shows as a table over as many pages as
// needed. Returns the number of pages.
int PrintOscData(QPagedPaintDevice& device, const COSCGraph& graph,
                 const recordings::PrintMoment& now);

}  // namespace md::scope_ui
