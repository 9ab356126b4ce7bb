// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/reconnect_schedule.h"

#include <array>

namespace md::link {

std::int64_t ReconnectSchedule::pauseBeforeAttemptMs(int attempt) {
    constexpr std::array<std::int64_t, 4> kFirstPausesMs = {1000, 2000, 5000, 10000};
    constexpr std::int64_t kLaterPauseMs = 30000;
    if (attempt >= 1 && attempt <= static_cast<int>(kFirstPausesMs.size())) {
        return kFirstPausesMs[static_cast<std::size_t>(attempt - 1)];
    }
    return kLaterPauseMs;
}

void ReconnectSchedule::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) {
        due_ms_.reset();
        attempts_ = 0;
    }
}

void ReconnectSchedule::onLost(std::int64_t now_ms) {
    if (!enabled_ || due_ms_) {
        return;
    }
    attempts_ = 0;
    due_ms_ = now_ms + pauseBeforeAttemptMs(1);
}

bool ReconnectSchedule::onData() {
    const bool ended = due_ms_.has_value();
    due_ms_.reset();
    attempts_ = 0;
    return ended;
}

std::optional<int> ReconnectSchedule::tick(std::int64_t now_ms) {
    if (!due_ms_ || now_ms < *due_ms_) {
        return std::nullopt;
    }
    attempts_ += 1;
    due_ms_ = now_ms + kAttemptMs + pauseBeforeAttemptMs(attempts_ + 1);
    return attempts_;
}

void ReconnectSchedule::onAttemptFailed(std::int64_t now_ms) {
    if (due_ms_) {
        due_ms_ = now_ms + pauseBeforeAttemptMs(attempts_ + 1);
    }
}

}  // namespace md::link
