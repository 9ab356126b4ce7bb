// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>

#include <optional>

namespace md::graph {

// The mouse cursor of a graph tool (`CGraphDlg::ToolMode`), drawn in code at
// twice the logical size so that it stays crisp on high-density screens.
// None for Show (and unknown tools): the cursor in use stays.
std::optional<QCursor> ToolCursor(int tool_mode);

}  // namespace md::graph
