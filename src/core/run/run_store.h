// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/min_max_pyramid.h"
#include "core/run/point_columns.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace md::run {

// The points of one pixel column: first .. first + count - 1, and their extremes.
struct PixelColumn {
    std::size_t first = 0;
    std::size_t count = 0;
    Extremes extremes;
};

// Count, extremes and average of a range of points. The average is over the
// values, overloads left out.
struct RangeStatistics {
    std::size_t count = 0;
    std::size_t overloads = 0;
    Extremes extremes;
    double average = 0;
};

// A run's points in columns with their min/max pyramid: appending is
// constant time amortised, and what a view of any width shows of any time
// range costs a few bucket reads per pixel column.
class RunStore {
  public:
    // Appends a point at the whole clock second `second` (a second before the
    // last point's counts as the last point's, so that time never goes back).
    // The points of one second are spread evenly across it.
    void append(std::int64_t second, double value, std::uint8_t flags);

    std::size_t size() const { return columns_.size(); }
    bool empty() const { return columns_.size() == 0; }
    double time(std::size_t index) const { return columns_.time[index]; }
    double value(std::size_t index) const { return columns_.value[index]; }
    std::uint8_t flags(std::size_t index) const { return columns_.flags[index]; }
    std::int64_t wholeSecond(std::size_t index) const;
    const PointColumns& columns() const { return columns_; }
    const MinMaxPyramid& pyramid() const { return pyramid_; }

    // The first point at or after `time` (size() when none).
    std::size_t lowerBound(double time) const;
    // The point nearest to `time` among first..last (first <= last < size()).
    std::size_t nearest(double time, std::size_t first, std::size_t last) const;

    Extremes extremes(std::size_t first, std::size_t last) const {
        return pyramid_.extremes(columns_, first, last);
    }

    // The points of first..last that fall in each of `width` equal columns
    // of the times [start, end).
    std::vector<PixelColumn> pixelColumns(double start, double end, int width, std::size_t first,
                                          std::size_t last) const;

    RangeStatistics statistics(std::size_t first, std::size_t last) const;

    // Moves every point's whole second through `move` (keeping its place
    // within the second), as when the order of day and month turns out
    // otherwise; `move` must keep the order of the seconds.
    void moveSeconds(const std::function<std::int64_t(std::int64_t)>& move);

    // The bytes the columns and the pyramid hold.
    std::size_t bytesUsed() const;

  private:
    PointColumns columns_;
    MinMaxPyramid pyramid_;
    std::int64_t group_second_ = 0;  // the whole second of the last points
    std::size_t group_first_ = 0;    // the first point of that second
};

}  // namespace md::run
