// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/received_bytes.h"

namespace md::io {

bool ReceivedBytes::append(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return false;
    }
    last_data_time_.store(clock_.nowMs());
    std::lock_guard guard(lock_);
    const bool was_empty = bytes_.empty();
    bytes_.insert(bytes_.end(), data, data + size);
    data_arrived_.store(true);
    return was_empty;
}

std::vector<std::uint8_t> ReceivedBytes::take() {
    std::lock_guard guard(lock_);
    std::vector<std::uint8_t> taken;
    taken.swap(bytes_);
    return taken;
}

void ReceivedBytes::clear() {
    std::lock_guard guard(lock_);
    bytes_.clear();
}

}  // namespace md::io
