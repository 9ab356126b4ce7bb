// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run_store.h"

#include <algorithm>
#include <cmath>

namespace md::run {
namespace {

// The most points spread across one second; further points of a second that
// holds that many (a clock that stands still) take the last one's time, so
// that an append stays constant time.
constexpr std::size_t kMostSpreadPerSecond = 64;

// Places the points first..end-1, all of the whole second `second`, evenly
// across that second.
void SpreadAcrossSecond(PointColumns& columns, std::int64_t second, std::size_t first,
                        std::size_t end) {
    // Three points of second 100 get 100, 100.33 and 100.67. The last stays below 101, so the
    // times remain in order when the next second begins.
    const auto count = static_cast<double>(end - first);
    for (std::size_t i = first; i < end; ++i) {
        columns.time[i] = static_cast<double>(second) + static_cast<double>(i - first) / count;
    }
}

}  // namespace

void RunStore::append(std::int64_t second, double value, std::uint8_t flags) {
    // The empty() test makes the first point open a group even when its second is 0 or negative;
    // `group_second_` starts at 0, and there is no last time to copy yet.
    const bool same_second = !empty() && second <= group_second_;
    if (!same_second) {
        group_second_ = second;
        group_first_ = size();
    }
    // Counts the point about to be added, as size() does not include it yet.
    const std::size_t in_second = size() - group_first_ + 1;
    // For a point that joins a group this time is provisional, and the spread below replaces it.
    // Only from the 65th point on does it stay: that point shares the 64th's time, the second plus
    // 63/64.
    columns_.time.append(same_second ? columns_.time.back() : static_cast<double>(group_second_));
    columns_.value.append(value);
    columns_.flags.append(flags);
    if (same_second && in_second <= kMostSpreadPerSecond) {
        SpreadAcrossSecond(columns_, group_second_, group_first_, size());
    }
    // Comes last because the pyramid is handed the columns, which must already hold the new point.
    pyramid_.pointAppended(columns_);
}

std::int64_t RunStore::wholeSecond(std::size_t index) const {
    // floor() and not a bare cast, which rounds towards zero: -0.5 belongs to second -1, not 0.
    return static_cast<std::int64_t>(std::floor(columns_.time[index]));
}

std::size_t RunStore::lowerBound(double time) const {
    std::size_t low = 0;
    std::size_t high = size();
    // Relies on times that never decrease. Points before `low` are earlier than `time`, those from
    // `high` on are not, so among equal times the first is found.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (columns_.time[middle] < time) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

std::size_t RunStore::nearest(double time, std::size_t first, std::size_t last) const {
    const std::size_t after = std::clamp(lowerBound(time), first, last);
    // Compares the neighbours on both sides of `time`; a tie goes to the earlier one. Between
    // points at 10 and 12, time 11 gives the one at 10.
    if (after > first && time - columns_.time[after - 1] <= columns_.time[after] - time) {
        return after - 1;
    }
    return after;
}

std::vector<PixelColumn> RunStore::pixelColumns(double start, double end, int width,
                                                std::size_t first, std::size_t last) const {
    std::vector<PixelColumn> result(static_cast<std::size_t>(std::max(width, 0)));
    if (result.empty() || empty() || first > last) {
        return result;
    }
    const double step = (end - start) / width;
    // last + 1 stands for no points left in the range.
    std::size_t begin = std::clamp(lowerBound(start), first, last + 1);
    for (int x = 0; x < width; ++x) {
        const double column_end = start + step * (x + 1);
        // A column stops before the first point at its end time, and the next begins there, so no
        // point is counted twice. For 0 to 10 in five columns, a point at 2.0 falls in the second.
        const std::size_t stop = std::clamp(lowerBound(column_end), begin, last + 1);
        PixelColumn& column = result[static_cast<std::size_t>(x)];
        column.first = begin;
        column.count = stop - begin;
        if (column.count > 0) {
            column.extremes = extremes(begin, stop - 1);
        }
        begin = stop;
    }
    return result;
}

RangeStatistics RunStore::statistics(std::size_t first, std::size_t last) const {
    RangeStatistics result;
    if (empty() || first > last) {
        return result;
    }
    result.count = last - first + 1;
    result.extremes = extremes(first, last);
    double sum = 0;
    // The sum visits every point, so the cost grows with the range, while the extremes come from
    // the pyramid.
    for (std::size_t i = first; i <= last; ++i) {
        if (columns_.overload(i)) {
            ++result.overloads;
        } else {
            sum += columns_.value[i];
        }
    }
    const std::size_t values = result.count - result.overloads;
    // A range of overloads alone gets average 0 instead of a division by zero.
    result.average = values > 0 ? sum / static_cast<double>(values) : 0.0;
    return result;
}

void RunStore::moveSeconds(const std::function<std::int64_t(std::int64_t)>& move) {
    for (std::size_t i = 0; i < size(); ++i) {
        const double whole = std::floor(columns_.time[i]);
        // Only the whole second is moved; adding the fraction back keeps the spread within it.
        columns_.time[i] = static_cast<double>(move(static_cast<std::int64_t>(whole))) +
                           (columns_.time[i] - whole);
    }
    if (!empty()) {
        // The open group moves too, or the next append would compare its second with one from
        // before the move.
        group_second_ = move(group_second_);
    }
}

std::size_t RunStore::bytesUsed() const {
    return sizeof(*this) + columns_.time.bytesUsed() + columns_.value.bytesUsed() +
           columns_.flags.bytesUsed() + pyramid_.bytesUsed();
}

}  // namespace md::run
