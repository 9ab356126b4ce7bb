// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When to try the connect sequence again after the link to the meter was lost
// (the watchdog found no data, or the port went away): growing pauses of 1, 2,
// 5 and 10 s, then every 30 s, until readings arrive again. Sans-IO: the
// owner reports what happens with the time, and runs an attempt when tick()
// says one is due.

#include <cstdint>
#include <optional>

namespace md::link {

class ReconnectSchedule {
  public:
    // The pause before attempt n (from 1); 30 s from the fifth attempt on.
    static std::int64_t pauseBeforeAttemptMs(int attempt);
    // How long an attempt may take (start-up, connect sequence, first
    // readings) before the next pause starts.
    static constexpr std::int64_t kAttemptMs = 10000;

    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // The link was lost at `now_ms`: attempts start after the first pause,
    // unless they already run.
    void onLost(std::int64_t now_ms);
    // Readings arrive: the link is back (or never went); true when this ended
    // a run of attempts.
    bool onData();

    // The number of the attempt to run now, if one is due; the following
    // attempt is then planned after this one's time and the next pause.
    std::optional<int> tick(std::int64_t now_ms);
    // The attempt under way ended at `now_ms` without a link (its port could
    // not be opened: the dongle is still away): the next one follows after
    // its pause alone.
    void onAttemptFailed(std::int64_t now_ms);

    // Attempts run or are planned.
    bool reconnecting() const { return due_ms_.has_value(); }
    int attempts() const { return attempts_; }

  private:
    bool enabled_ = true;
    std::optional<std::int64_t> due_ms_;
    int attempts_ = 0;
};

}  // namespace md::link
