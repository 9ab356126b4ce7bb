// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>

#include <vector>

#include "core/run/run.h"
#include "core/run/run_view.h"
#include "paint/graph_picture.h"

class QPainter;

namespace md::paint {

// What the run view shows: a run in a window of clock time and values, one
// band per unit stacked from the top, in the trend graph's colours.
struct RunPicture {
    const run::Run* run = nullptr;
    run::RunWindow window;
    GraphColours colours;  // the background, border, grid and line colours are used
    QColor overload_colour{255, 0, 0};
};

// Where the picture draws in `rect`: the plot (between the value labels on
// the left and the time labels below) and one band of it per unit.
struct RunLayout {
    QRect plot;
    std::vector<QRect> bands;
};
RunLayout LayOutRun(const QRect& rect, std::size_t units);

// The clock second at plot column `x`, and the column of a clock second.
double TimeAtX(const RunLayout& layout, const run::RunWindow& window, double x);
double XOfTime(const RunLayout& layout, const run::RunWindow& window, double time);
// The value at `y` in a band, and the `y` of a value.
double ValueAtY(const QRect& band, const run::ValueRange& range, double y);
double YOfValue(const QRect& band, const run::ValueRange& range, double value);
// The band under `y` (nothing between or outside them).
std::optional<std::size_t> BandAt(const RunLayout& layout, int y);

// Draws the picture into `rect`: margins, bands with their grid and value
// labels, the time labels, and every trace of the run at a few lines per
// pixel column, read from the run's min/max pyramid whatever the zoom;
// overloads are marks at the band's top edge, gaps are left open, and
// points are marked once they stand apart.
void DrawRun(const RunPicture& picture, const QRect& rect, QPainter& painter);

}  // namespace md::paint
