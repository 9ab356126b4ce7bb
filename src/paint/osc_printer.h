// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/print_layout.h"
#include "paint/scope_view.h"

class QPagedPaintDevice;

namespace md::paint {

// Print Graph of the oscilloscope window: `picture` as the graph shows it
// (the same visible window) in the upper half of one page of `device`, dark
// on white, and the capture's readouts below it.
void PrintOscGraph(QPagedPaintDevice& device, const ScopePicture& picture);

// Print Data: the points of `picture` as a table over as many pages as
// needed. Returns the number of pages.
int PrintOscData(QPagedPaintDevice& device, const ScopePicture& picture,
                 const recordings::PrintMoment& now);

}  // namespace md::paint
