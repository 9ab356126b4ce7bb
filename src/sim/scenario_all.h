// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/meter_scenario.h"

#include <memory>
#include <vector>

namespace md::sim {

inline constexpr const char* kAllScenarios = "all";
inline constexpr std::int64_t kRotationPeriodMs = 20000;

// Runs the given scenarios one after another, each for kRotationPeriodMs. A
// command goes to the running scenario first, then to the others; the one that
// handles it becomes the running scenario (a logger request moves the meter to
// its logger), so frames of two scenarios never interleave.
std::unique_ptr<MeterScenario> MakeRotatingScenario(
    std::vector<std::unique_ptr<MeterScenario>> parts);

}  // namespace md::sim
