// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/link_watchdog.h"

namespace md::link {

void LinkWatchdog::start(std::int64_t now_ms) {
    running_ = true;
    next_check_ms_ = now_ms + kWatchdogPeriodMs;
}

void LinkWatchdog::onData(std::int64_t now_ms) {
    last_data_time_ = now_ms;
    receiving_ = true;
}

LinkWatchdog::Outcome LinkWatchdog::tick(std::int64_t now_ms, bool transfer_mode) {
    if (!running_ || now_ms < next_check_ms_) {
        return {};
    }
    // A late caller gets one check, not a burst of them.
    next_check_ms_ += kWatchdogPeriodMs;
    if (next_check_ms_ <= now_ms) {
        next_check_ms_ = now_ms + kWatchdogPeriodMs;
    }
    return check(now_ms, transfer_mode);
}

LinkWatchdog::Outcome LinkWatchdog::check(std::int64_t now_ms, bool transfer_mode) {
    Outcome outcome;
    outcome.checked = true;
    const std::int64_t elapsed = now_ms - last_data_time_;
    if (transfer_mode) {
        if (elapsed > kTransferSilenceLimitMs) {
            outcome.transfer_mode_cleared = true;
            outcome.lost = receiving_;
            receiving_ = false;
        }
        return outcome;
    }
    if (elapsed > kSilenceLimitMs) {
        outcome.no_signal = true;
        outcome.lost = receiving_;
        receiving_ = false;
        ++no_signal_count_;
        outcome.first_no_signal = no_signal_count_ == 1;
    }
    return outcome;
}

}  // namespace md::link
