// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace md::io {

// The milliseconds every part of the link reads: the waits of the connect
// sequence, the watchdog, the stamps of arriving data and the simulated
// dongle's own time. The programs run on the steady clock; a test may run the
// whole link faster than real time, so that seconds of link time take a
// fraction of a second. Copies read the same time; safe from any thread.
class LinkClock {
  public:
    static LinkClock steady() { return LinkClock(1.0); }
    // `speed` times as fast as real time, from the moment it is made.
    static LinkClock faster(double speed) { return LinkClock(speed); }

    std::int64_t nowMs() const;
    // The real milliseconds a wait of `link_ms` of this clock's time takes.
    std::int64_t realMs(std::int64_t link_ms) const;

  private:
    explicit LinkClock(double speed);

    double speed_;
    std::int64_t start_ms_;  // steady time when this clock was made
};

}  // namespace md::io
