// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/chunked_column.h"

#include <cstdint>

namespace md::run {

// What a point's flags say: "OL" (drawn as a mark, counted in no minimum or
// maximum), and no line from the point before (a gap or a change of function).
inline constexpr std::uint8_t kOverloadPoint = 1;
inline constexpr std::uint8_t kBreakBefore = 2;

// The points of a run as columns: clock seconds (points of one second spread
// evenly across it), the recorded value and the flags.
struct PointColumns {
    ChunkedColumn<double> time;
    ChunkedColumn<double> value;
    ChunkedColumn<std::uint8_t> flags;

    std::size_t size() const { return value.size(); }
    bool overload(std::size_t index) const { return (flags[index] & kOverloadPoint) != 0; }
};

}  // namespace md::run
