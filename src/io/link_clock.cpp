// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/link_clock.h"

#include <chrono>
#include <cmath>

namespace md::io {
namespace {

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LinkClock::LinkClock(double speed) : speed_(speed), start_ms_(SteadyMs()) {}

std::int64_t LinkClock::nowMs() const {
    const std::int64_t now = SteadyMs();
    if (speed_ == 1.0) {
        return now;
    }
    return start_ms_ + static_cast<std::int64_t>(static_cast<double>(now - start_ms_) * speed_);
}

std::int64_t LinkClock::realMs(std::int64_t link_ms) const {
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(link_ms) / speed_));
}

}  // namespace md::io
