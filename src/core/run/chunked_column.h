// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

namespace md::run {

// An append-only column of values in chunks of kChunkSize: appending never
// copies more than the first chunk while it grows (constant time amortised)
// and the spare room is at most one chunk, so the memory follows the number
// of values instead of a doubling vector's capacity. A short column keeps a
// short first chunk.
template <typename T>
class ChunkedColumn {
  public:
    static constexpr std::size_t kChunkBits = 16;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;

    void append(const T& value) {
        if (chunks_.empty() || chunks_.back().size() == kChunkSize) {
            chunks_.emplace_back();
            if (chunks_.size() > 1) {
                chunks_.back().reserve(kChunkSize);
            }
        }
        chunks_.back().push_back(value);
        ++size_;
    }

    T& operator[](std::size_t index) {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    const T& operator[](std::size_t index) const {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& back() const { return chunks_.back().back(); }

    // The bytes the column holds, its chunk table included.
    std::size_t bytesUsed() const {
        std::size_t bytes = chunks_.capacity() * sizeof(std::vector<T>);
        for (const std::vector<T>& chunk : chunks_) {
            bytes += chunk.capacity() * sizeof(T);
        }
        return bytes;
    }

  private:
    std::vector<std::vector<T>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace md::run
