// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

#include "app/graph/graph_dlg.h"

namespace md::graph {

// What the "Settings" dialog edits for one recording window: the graph's
// colours and point marks, and the Y scale (automatic from the recording's
// statistics, or the manual limits).
struct GraphSettings {
    paint::GraphColours colours;
    bool mark_points = true;
    bool automatic = true;
    int maximum = 50;
    int minimum = -50;
};

// The manual limits as typed: each an integer from -5000 to 5000, the
// maximum above the minimum. The message to show when they are not, or
// nothing when `maximum` and `minimum` hold them.
std::optional<QString> ManualLimitsProblem(const QString& maximum_text, const QString& minimum_text,
                                           int& maximum, int& minimum);

}  // namespace md::graph
