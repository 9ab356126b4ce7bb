#include "io/receive_text.h"

#include "protocol/hex_text.h"

namespace md::io {

bool ReceiveText::append(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return false;
    }
    std::string hex;
    AppendHex(hex, data, size);  // formatted before the lock is taken
    last_data_time_.store(clock_.nowMs());
    std::lock_guard guard(lock_);
    const bool was_empty = text_.empty();
    text_ += hex;
    data_arrived_.store(true);
    return was_empty;
}

std::string ReceiveText::take() {
    std::lock_guard guard(lock_);
    std::string taken;
    taken.swap(text_);
    return taken;
}

void ReceiveText::clear() {
    std::lock_guard guard(lock_);
    text_.clear();
}

}  // namespace md::io
