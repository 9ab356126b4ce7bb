// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run_join.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace md::run {
namespace {

// The order of day and month that some time text of the recordings proves.
DateOrder OrderOfTexts(const std::vector<NamedRecording>& recordings) {
    // The first text with a day above 12 settles the order for all recordings; later texts are not
    // compared with it.
    for (const NamedRecording& recording : recordings) {
        for (const recordings::CObData& point : recording.doc->list0()) {
            if (const std::optional<TimeFields> fields = ParseTimeText(point.time)) {
                if (const std::optional<DateOrder> order = ProvenDateOrder(*fields)) {
                    return *order;
                }
            }
        }
    }
    // No readable text has a field above 12, so day first is the default.
    return DateOrder::DayFirst;
}

// The clock seconds of a point's time text, if it can be read.
std::optional<std::int64_t> SecondsOf(const recordings::CObData& point, DateOrder order) {
    const std::optional<TimeFields> fields = ParseTimeText(point.time);
    // A text that parses can still give nothing: 31/4 read day first would be 31 April.
    return fields ? ClockSeconds(*fields, order) : std::nullopt;
}

std::string UnitList(const std::vector<std::string>& units) {
    std::string list;
    for (const std::string& unit : units) {
        list += (list.empty() ? "" : ", ") + unit;
    }
    return list;
}

}  // namespace

std::vector<NamedRecording> InRunOrder(std::vector<NamedRecording> recordings) {
    // The order comes from all recordings together, so one with only ambiguous dates is read the
    // same way as the others.
    const DateOrder order = OrderOfTexts(recordings);
    auto first_time = [order](const NamedRecording& recording) {
        const auto& points = recording.doc->list0();
        const std::optional<std::int64_t> seconds =
            points.empty() ? std::nullopt : SecondsOf(points.front(), order);
        // The largest value sorts recordings without points or without a readable first time to
        // the end.
        return seconds.value_or(std::numeric_limits<std::int64_t>::max());
    };
    // By first time, then by place in the list (a stable order without
    // std::stable_sort's temporary buffer).
    std::vector<std::pair<std::int64_t, std::size_t>> keys;
    keys.reserve(recordings.size());
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        keys.emplace_back(first_time(recordings[i]), i);
    }
    // Pairs compare by time, then by index; no two indexes are equal, so ties keep the order of
    // the list.
    std::sort(keys.begin(), keys.end());
    std::vector<NamedRecording> ordered;
    ordered.reserve(recordings.size());
    for (const auto& key : keys) {
        // Each index occurs once in `keys`, so no element is moved from twice.
        ordered.push_back(std::move(recordings[key.second]));
    }
    return ordered;
}

JoinedRun JoinRecordings(const std::vector<NamedRecording>& recordings) {
    JoinedRun joined;
    Run& run = joined.run;
    const DateOrder order = OrderOfTexts(recordings);
    // The recording of the run that ends last, and when.
    std::optional<std::int64_t> run_end;
    std::string run_end_name;
    for (const NamedRecording& recording : InRunOrder(recordings)) {
        const auto& points = recording.doc->list0();
        // Checked before front() and back() are used. The exception abandons whatever was joined
        // so far.
        if (points.empty()) {
            throw JoinError(recording.name + " holds no points");
        }
        const std::optional<std::int64_t> begin = SecondsOf(points.front(), order);
        // A recording that begins in the very second the run ends still joins. When either time is
        // unreadable there is nothing to compare, and the recording joins too.
        if (begin && run_end && *begin < *run_end) {
            joined.left_out.push_back({recording.name, run_end_name});
            continue;
        }
        // The end only moves forward: a last time that is unreadable or earlier leaves `run_end`
        // and its name as they were.
        if (const std::optional<std::int64_t> end = SecondsOf(points.back(), order);
            end && (!run_end || *end > *run_end)) {
            run_end = end;
            run_end_name = recording.name;
        }
        // Comes after the overlap check, so a recording left out adds no source to the run.
        run.beginSource(recording.name);
        for (const recordings::CObData& point : points) {
            // Asked for every point, not once per recording, because the unit is a field of the
            // point and may change within a recording.
            if (!run.acceptsUnit(point.unit)) {
                throw JoinError(recording.name + " records " + point.unit +
                                ", which cannot share the graph with " + UnitList(run.units()) +
                                ": a run shows at most " + std::to_string(Run::kMostUnits) +
                                " units, each on its own scale");
            }
            run.append(point);
        }
    }
    return joined;
}

}  // namespace md::run
