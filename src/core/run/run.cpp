// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run.h"

#include "core/recordings/view_texts.h"

#include <algorithm>
#include <iterator>

namespace md::run {
namespace {

// The last element of `items` whose `first` is at or before `index`.
template <typename Item>
const Item& ItemAt(const std::vector<Item>& items, std::size_t index) {
    const auto after =
        std::upper_bound(items.begin(), items.end(), index,
                         [](std::size_t at, const Item& item) { return at < item.first; });
    return *std::prev(after);
}

}  // namespace

void Run::beginSource(std::string name, std::size_t first_point_number) {
    sources_.push_back({size(), std::move(name), first_point_number});
}

void Run::renameSource(std::size_t source, std::string name) {
    sources_.at(source).name = std::move(name);
}

bool Run::acceptsUnit(const std::string& unit) const {
    return units_.size() < kMostUnits ||
           std::find(units_.begin(), units_.end(), unit) != units_.end();
}

std::optional<std::int64_t> Run::secondsOf(const recordings::CObData& point, bool& two_digit_year) {
    const std::optional<TimeFields> fields = ParseTimeText(point.time);
    if (!fields) {
        return std::nullopt;
    }
    two_digit_year = fields->year < 100;
    if (const std::optional<DateOrder> proven = ProvenDateOrder(*fields);
        proven && !order_proven_) {
        order_proven_ = true;
        if (*proven != order_) {
            // Every point so far fitted both orders: read them again in this one.
            order_ = *proven;
            store_.moveSeconds(
                [](std::int64_t second) { return SwapDayAndMonth(second).value_or(second); });
        }
    }
    return ClockSeconds(*fields, order_);
}

void Run::append(const recordings::CObData& point) {
    if (sources_.empty()) {
        beginSource({});
    }
    bool two_digit_year = labels_.empty() || labels_.back().two_digit_year;
    const std::optional<std::int64_t> own_second = secondsOf(point, two_digit_year);
    const std::size_t index = size();
    const std::int64_t second = own_second.value_or(index == 0 ? 0 : store_.wholeSecond(index - 1));
    const bool new_label = labels_.empty() || labels_.back().unit != point.unit ||
                           labels_.back().function != point.function ||
                           labels_.back().two_digit_year != two_digit_year;
    const bool gap = index > 0 && second - store_.wholeSecond(index - 1) > kGapSeconds;
    const bool function_changed = !labels_.empty() && labels_.back().function != point.function;

    std::uint8_t flags = 0;
    if (recordings::IsOverload(point.value, recordings::OverloadRule::AtOrBeyond)) {
        flags |= kOverloadPoint;
    }
    if (gap || function_changed) {
        flags |= kBreakBefore;
    }
    store_.append(second, point.value, flags);
    if (!own_second || store_.wholeSecond(index) != *own_second) {
        own_times_.emplace(index, point.time);
    }

    if (new_label) {
        labels_.push_back({index, point.unit, point.function, two_digit_year});
    }
    if (traces_.empty() || traces_.back().unit != point.unit) {
        traces_.push_back({index, index, point.unit});
        if (std::find(units_.begin(), units_.end(), point.unit) == units_.end()) {
            units_.push_back(point.unit);
        }
    } else {
        traces_.back().last = index;
    }
}

PointOrigin Run::originOf(std::size_t index) const {
    const RunSource& source = ItemAt(sources_, index);
    return {static_cast<std::size_t>(&source - sources_.data()),
            index - source.first + source.first_point_number};
}

const RunLabel& Run::labelOf(std::size_t index) const {
    return ItemAt(labels_, index);
}

std::string Run::timeText(std::size_t index) const {
    if (const auto own = own_times_.find(index); own != own_times_.end()) {
        return own->second;
    }
    return ClockText(store_.wholeSecond(index), order_, labelOf(index).two_digit_year);
}

}  // namespace md::run
