// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/ob_data.h"
#include "core/run/time_axis.h"

#include <cstdint>
#include <string>

namespace md::run {

// 2025-06-01 10:00:00 in calendar seconds.
inline constexpr std::int64_t kJuneFirstTen = 1748772000;

// A live point `seconds` after 1 June 2025 10:00:00, with its time text as
// the meter writes it (day first, two-digit year).
inline recordings::CObData PointAt(std::int64_t seconds, double value,
                                   const std::string& unit = "V",
                                   const std::string& function = "VDC") {
    recordings::CObData point;
    point.value = value;
    point.unit = unit;
    point.function = function;
    point.time = ClockText(kJuneFirstTen + seconds, DateOrder::DayFirst, true);
    return point;
}

}  // namespace md::run
