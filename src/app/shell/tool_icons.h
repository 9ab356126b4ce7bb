// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace md::shell {

// Pictures of the main tool bar and the graph tool bar. They are drawn as
// vectors at whatever size and pixel ratio the tool bar asks for, so they stay
// crisp on high-density screens.
enum class ToolGlyph {
    Open,
    Save,
    Export,
    Start,
    Stop,
    PrintGraph,
    About,
    Move,
    Rect,
    YBig,
    XBig,
    Big,
    Small,
    Show,
    All,
    Fft,
    AppIcon,
};

QIcon ToolIcon(ToolGlyph glyph);

}  // namespace md::shell
