// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace md::recordings {

// One recorded point. The field order is also the order of the point body in
// a ".mLog" file.
struct CObData {
    double value = 0;        // 500000 or -500000 marks an overload
    std::string unit;        // unit text of the reading
    double aux = 0;          // 0 for live points; logger points carry their own
    std::int32_t index = 0;  // point number (list 1: the list-0 point it belongs to)
    std::string time;        // time stamp text as the decoder produced it
    std::string function;    // function text ("VDC", "mVAC", ...)
    float ol_value = 0;      // overload limit of the reading when the point was added

    bool operator==(const CObData&) const = default;
};

// The recorded value that stands for a positive or negative overload.
inline constexpr double kOverloadMark = 500000.0;

}  // namespace md::recordings
