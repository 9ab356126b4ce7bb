// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/ob_data.h"
#include "core/run/run_store.h"
#include "core/run/time_axis.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace md::run {

// A recording whose points the run holds from point `first` on; the first
// of them is the recording's point `first_point_number` (counted from 1).
struct RunSource {
    std::size_t first = 0;
    std::string name;  // the recording's title or file name
    std::size_t first_point_number = 1;
};

// The unit and function of the points from `first` on (a new label at each
// change of either).
struct RunLabel {
    std::size_t first = 0;
    std::string unit;
    std::string function;
    bool two_digit_year = true;  // how the points' time texts write the year
};

// Points first..last of one unit: one line with that unit's Y scale. A new
// trace starts only when the unit changes.
struct RunTrace {
    std::size_t first = 0;
    std::size_t last = 0;
    std::string unit;
};

// Where a point of the run came from: its recording and its point number
// there (counted from 1, as the data list counts).
struct PointOrigin {
    std::size_t source = 0;
    std::size_t point_number = 0;
};

// One live run, or several recordings joined: their list-0 points in order
// on one clock-time axis, with the recording, unit and function of each.
class Run {
  public:
    // A step longer than this between two points is a gap in the line.
    static constexpr std::int64_t kGapSeconds = 5;
    // The units one run shows, each with its own Y scale.
    static constexpr std::size_t kMostUnits = 4;

    // The points appended next come from the recording called `name`, from
    // its point `first_point_number` on.
    void beginSource(std::string name, std::size_t first_point_number = 1);
    void renameSource(std::size_t source, std::string name);

    // Whether a point of `unit` fits: its unit is one of the run's, or the
    // run holds fewer than kMostUnits.
    bool acceptsUnit(const std::string& unit) const;
    // Appends a point of the current source (acceptsUnit must hold).
    void append(const recordings::CObData& point);

    const RunStore& store() const { return store_; }
    std::size_t size() const { return store_.size(); }
    const std::vector<RunSource>& sources() const { return sources_; }
    const std::vector<RunLabel>& labels() const { return labels_; }
    const std::vector<RunTrace>& traces() const { return traces_; }
    // The run's units in order of first appearance.
    const std::vector<std::string>& units() const { return units_; }
    DateOrder dateOrder() const { return order_; }

    PointOrigin originOf(std::size_t index) const;
    const RunLabel& labelOf(std::size_t index) const;
    // The point's own time text as the meter writes it (the whole second),
    // also where the graph shows it at another time.
    std::string timeText(std::size_t index) const;

  private:
    // The clock seconds of the point's time text; nothing when it cannot be read.
    std::optional<std::int64_t> secondsOf(const recordings::CObData& point, bool& two_digit_year);

    RunStore store_;
    std::vector<RunSource> sources_;
    std::vector<RunLabel> labels_;
    std::vector<RunTrace> traces_;
    std::vector<std::string> units_;
    DateOrder order_ = DateOrder::DayFirst;
    bool order_proven_ = false;
    // The time texts of the points the graph shows at another time than
    // their own: the time axis never goes back, so a point whose clock went
    // back, or whose time cannot be read, stands at the point before it.
    std::unordered_map<std::size_t, std::string> own_times_;
};

}  // namespace md::run
