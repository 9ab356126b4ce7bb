// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/min_max_pyramid.h"

namespace md::run {
namespace {

constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;
constexpr std::uint32_t kOverloadBit = 0x80000000u;

}  // namespace

Extremes PointExtremes(const PointColumns& columns, std::size_t index) {
    if (columns.overload(index)) {
        return {Extremes::kNone, Extremes::kNone, true};
    }
    return {index, index, false};
}

Extremes CombineExtremes(const PointColumns& columns, const Extremes& a, const Extremes& b) {
    if (!a.hasValues()) {
        return {b.min_index, b.max_index, a.overload || b.overload};
    }
    if (!b.hasValues()) {
        return {a.min_index, a.max_index, a.overload || b.overload};
    }
    const auto& values = columns.value;
    return {values[b.min_index] < values[a.min_index] ? b.min_index : a.min_index,
            values[b.max_index] > values[a.max_index] ? b.max_index : a.max_index,
            a.overload || b.overload};
}

MinMaxPyramid::Bucket MinMaxPyramid::pack(const Extremes& extremes) {
    if (!extremes.hasValues()) {
        return {kNoIndex, extremes.overload ? kOverloadBit : 0u};
    }
    return {
        static_cast<std::uint32_t>(extremes.min_index),
        static_cast<std::uint32_t>(extremes.max_index) | (extremes.overload ? kOverloadBit : 0u)};
}

Extremes MinMaxPyramid::bucket(std::size_t level, std::size_t index) const {
    const Bucket stored = levels_[level - 1][index];
    const bool overload = (stored.max_index & kOverloadBit) != 0;
    if (stored.min_index == kNoIndex) {
        return {Extremes::kNone, Extremes::kNone, overload};
    }
    return {stored.min_index, stored.max_index & ~kOverloadBit, overload};
}

void MinMaxPyramid::pointAppended(const PointColumns& columns) {
    std::size_t index = columns.size() - 1;
    Extremes right = PointExtremes(columns, index);
    // Each odd index closes a bucket of the level above.
    for (std::size_t level = 1; (index & 1u) != 0; ++level) {
        const Extremes left =
            level == 1 ? PointExtremes(columns, index - 1) : bucket(level - 1, index - 1);
        right = CombineExtremes(columns, left, right);
        if (levels_.size() < level) {
            levels_.emplace_back();
        }
        levels_[level - 1].append(pack(right));
        index >>= 1;
    }
}

Extremes MinMaxPyramid::extremes(const PointColumns& columns, std::size_t first,
                                 std::size_t last) const {
    Extremes result;
    std::size_t at = first;
    const std::size_t end = last + 1;
    while (at < end) {
        // The largest stored bucket that starts at `at` and ends by `end`.
        std::size_t level = 0;
        while (level < levels_.size()) {
            const std::size_t next = level + 1;
            const std::size_t width = std::size_t{1} << next;
            if ((at & (width - 1)) != 0 || at + width > end || (at >> next) >= buckets(next)) {
                break;
            }
            level = next;
        }
        const Extremes piece = level == 0 ? PointExtremes(columns, at) : bucket(level, at >> level);
        result = CombineExtremes(columns, result, piece);
        at += std::size_t{1} << level;
    }
    return result;
}

std::size_t MinMaxPyramid::bytesUsed() const {
    std::size_t bytes = levels_.capacity() * sizeof(ChunkedColumn<Bucket>);
    for (const ChunkedColumn<Bucket>& level : levels_) {
        bytes += level.bytesUsed();
    }
    return bytes;
}

}  // namespace md::run
