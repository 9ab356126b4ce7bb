// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>

namespace md::paint {

// A pixel position from a computed one. Positions far outside the window are
// pulled in (the drawing clips them anyway, and the paint engine must never
// see values it cannot hold); not-a-number is 0.
inline int PixelPosition(double value) {
    constexpr double kPixelLimit = 1.0e6;
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

}  // namespace md::paint
