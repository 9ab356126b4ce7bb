#pragma once

// The receive text: what the dongle sent, as "%.2x" pairs, oldest first,
// shared by the transport's reader (appending) and the link thread (taking)
// under the one receive lock, which each side holds only for the copy.

#include "io/link_clock.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace md::io {

class ReceiveText {
  public:
    explicit ReceiveText(LinkClock clock = LinkClock::Steady()) : clock_(clock) {}

    // OnSerialData: formats the chunk, stamps `last_data_time` and appends.
    // Returns true when the text was empty before, i.e. the link thread needs
    // waking. A chunk of 0 bytes changes nothing.
    bool append(const std::uint8_t* data, std::size_t size);
    // Everything appended so far, leaving the text empty.
    std::string take();
    void clear();

    bool data_arrived() const { return data_arrived_.load(); }
    std::int64_t last_data_time() const { return last_data_time_.load(); }

  private:
    const LinkClock clock_;
    std::mutex lock_;
    std::string text_;
    std::atomic<bool> data_arrived_{false};
    std::atomic<std::int64_t> last_data_time_{0};
};

}  // namespace md::io
