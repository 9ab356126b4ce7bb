// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bytes the transport's reader delivered, oldest first, waiting for the
// link thread: the reader appends, the link thread takes them whole, and each
// side holds the lock only for the copy. They stay bytes: the dongle link
// keeps the one receive text and formats them into it.

#include "io/link_clock.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace md::io {

class ReceivedBytes {
  public:
    explicit ReceivedBytes(LinkClock clock = LinkClock::steady()) : clock_(clock) {}

    // OnSerialData: stamps `last_data_time` and appends. Returns true when
    // nothing was waiting before, i.e. the link thread needs waking. A chunk
    // of 0 bytes changes nothing.
    bool append(const std::uint8_t* data, std::size_t size);
    // Everything appended so far, leaving nothing waiting.
    std::vector<std::uint8_t> take();
    void clear();

    bool dataArrived() const { return data_arrived_.load(); }
    std::int64_t lastDataTime() const { return last_data_time_.load(); }

  private:
    const LinkClock clock_;
    std::mutex lock_;
    std::vector<std::uint8_t> bytes_;
    std::atomic<bool> data_arrived_{false};
    std::atomic<std::int64_t> last_data_time_{0};
};

}  // namespace md::io
