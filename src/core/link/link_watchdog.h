// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The link watchdog of the main frame (timer 2): once the connection is up it
// checks every second how long the dongle has been silent. More than 3 s
// without data is a lost link (no-signal handling); during a bulk transfer from
// the meter 20 s are tolerated, after which the transfer is given up.

#include <cstdint>
#include <optional>

namespace md::link {

inline constexpr std::int64_t kWatchdogPeriodMs = 1000;
inline constexpr std::int64_t kSilenceLimitMs = 3000;
inline constexpr std::int64_t kTransferSilenceLimitMs = 20000;

class LinkWatchdog {
  public:
    // What one check decided.
    struct Outcome {
        bool checked = false;                // a one-second check ran
        bool lost = false;                   // `receiving` went from set to clear
        bool no_signal = false;              // the no-signal handling ran
        bool first_no_signal = false;        // ... for the first time since start-up:
                                             // no-meter display, waveform memory panel hidden
        bool transfer_mode_cleared = false;  // the caller clears `transfer_mode`
    };

    // Starts (or restarts) the one-second checks.
    void start(std::int64_t now_ms);
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // Data arrived at `now_ms`: `last_data_time` and `receiving`.
    void onData(std::int64_t now_ms);

    // Runs the check when a second has passed since the last one; call it as
    // often as convenient. `transfer_mode` is the engine's flag at this moment.
    Outcome tick(std::int64_t now_ms, bool transfer_mode);

    // When the next check is due; none while stopped.
    std::optional<std::int64_t> nextCheckDue() const {
        return running_ ? std::optional(next_check_ms_) : std::nullopt;
    }

    bool receiving() const { return receiving_; }
    std::int64_t lastDataTime() const { return last_data_time_; }
    int noSignalCount() const { return no_signal_count_; }

  private:
    Outcome check(std::int64_t now_ms, bool transfer_mode);

    bool running_ = false;
    std::int64_t next_check_ms_ = 0;
    std::int64_t last_data_time_ = 0;
    bool receiving_ = false;
    int no_signal_count_ = 0;  // never reset: only the first loss changes the display
};

}  // namespace md::link
