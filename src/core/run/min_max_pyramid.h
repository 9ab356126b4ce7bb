// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/chunked_column.h"
#include "core/run/point_columns.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace md::run {

// The smallest and largest value of a range of points (by index, the first
// of equal values), and whether an overload lies in it. Overloads are no
// values: a range of overloads alone has no minimum or maximum.
struct Extremes {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t min_index = kNone;
    std::size_t max_index = kNone;
    bool overload = false;

    bool hasValues() const { return min_index != kNone; }
    bool operator==(const Extremes&) const = default;
};

// A min/max pyramid over the values of PointColumns: level 1 holds the
// extremes of each pair of points, every further level those of each pair
// of the level below (so it halves it). Buckets store point indices, eight
// bytes each, about eight bytes per point in all. A range's extremes come
// from at most two buckets per level, whatever its length.
class MinMaxPyramid {
  public:
    // The point `columns.size() - 1` was appended: completes the buckets it
    // closes (constant time amortised).
    void pointAppended(const PointColumns& columns);

    // Extremes of the points first..last (both included; first <= last < size).
    Extremes extremes(const PointColumns& columns, std::size_t first, std::size_t last) const;

    // Level `level` (1..levels()) and its complete buckets; bucket b covers
    // the points b * 2^level .. (b + 1) * 2^level - 1.
    std::size_t levels() const { return levels_.size(); }
    std::size_t buckets(std::size_t level) const { return levels_[level - 1].size(); }
    Extremes bucket(std::size_t level, std::size_t index) const;

    std::size_t bytesUsed() const;

  private:
    // A bucket as stored: no minimum as 0xFFFFFFFF, the overload as the top
    // bit of the maximum (a run holds fewer than 2^31 points).
    struct Bucket {
        std::uint32_t min_index;
        std::uint32_t max_index;
    };
    static Bucket pack(const Extremes& extremes);

    std::vector<ChunkedColumn<Bucket>> levels_;
};

// The extremes of one point.
Extremes PointExtremes(const PointColumns& columns, std::size_t index);

// `a` and `b` of neighbouring ranges (`a` first) as one.
Extremes CombineExtremes(const PointColumns& columns, const Extremes& a, const Extremes& b);

}  // namespace md::run
