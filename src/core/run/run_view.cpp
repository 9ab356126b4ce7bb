// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run_view.h"

#include "core/base/format_text.h"
#include "core/recordings/view_texts.h"

#include <algorithm>
#include <cmath>

namespace md::run {
namespace {

// The traces of unit number `unit`, each call with the trace.
template <typename Visit>
void ForTracesOf(const Run& run, std::size_t unit, Visit&& visit) {
    for (const RunTrace& trace : run.traces()) {
        // One unit can have several traces, so `visit` may run more than once, in the order of
        // run.traces().
        if (trace.unit == run.units()[unit]) {
            visit(trace);
        }
    }
}

// The points of `trace` with times in start..end (both included).
std::optional<PointSpan> TracePointsIn(const Run& run, const RunTrace& trace, double start,
                                       double end) {
    const RunStore& store = run.store();
    // The limits of the trace keep points of other traces out, since the store holds all of them
    // in one sequence.
    const std::size_t first = std::max(store.lowerBound(start), trace.first);
    std::size_t stop = std::min(store.lowerBound(end), trace.last + 1);
    // lowerBound stops before points exactly at `end`; this takes them in, and there may be
    // several with the same time.
    while (stop <= trace.last && store.time(stop) <= end) {
        ++stop;
    }
    if (first >= stop) {
        return std::nullopt;
    }
    return PointSpan{first, stop - 1};
}

std::string ValueText(double value) {
    return recordings::IsOverload(value, recordings::OverloadRule::AtOrBeyond)
               ? std::string("OL")
               : recordings::Fixed4(value);
}

}  // namespace

RunWindow WholeRunWindow(const Run& run) {
    RunWindow window;
    const RunStore& store = run.store();
    if (store.empty()) {
        // Even without points there is one range per unit, so `values` can be indexed by unit
        // number. The times keep their defaults, 0 to 1.
        window.values.assign(run.units().size(), ValueRange{});
        return window;
    }
    window.start = store.time(0);
    // The added second gives even a single point a span: one at 100 is shown in 100 to 101.
    window.end = std::max(store.time(store.size() - 1) + 1.0, window.start + kShortestSpan);
    for (std::size_t unit = 0; unit < run.units().size(); ++unit) {
        Extremes all;
        ForTracesOf(run, unit, [&](const RunTrace& trace) {
            // Extremes are kept as point indexes, so combining them needs the columns to look the
            // values up.
            all = CombineExtremes(store.columns(), all, store.extremes(trace.first, trace.last));
        });
        // Stays as it is when the unit's extremes hold no values.
        ValueRange range{-1, 1};
        if (all.hasValues()) {
            const double low = store.value(all.min_index);
            const double high = store.value(all.max_index);
            // Values from 0 to 10 get 0.5 of room and show as -0.5 to 10.5; a flat 5 shows as
            // about 4.9 to 5.1. The room for a flat unit also keeps the range from being zero
            // wide, which ZoomValues divides by.
            const double room = high > low ? (high - low) / 20 : 0.1;
            range = {low - room, high + room};
        }
        window.values.push_back(range);
    }
    return window;
}

void ZoomTime(RunWindow& window, double centre, double factor) {
    const double span = std::max((window.end - window.start) / factor, kShortestSpan);
    // The share of the window left of `centre` is kept, so that time stays at the same place on
    // the axis. Zooming 0 to 100 about 25 by 2 gives span 50 and share 0.25, hence 12.5 to 62.5.
    // Both numbers must be taken before `start` is overwritten.
    const double share = (centre - window.start) / (window.end - window.start);
    window.start = centre - span * share;
    window.end = window.start + span;
}

// Works like ZoomTime but without a smallest span. The range must not be zero wide and `factor`
// must not be 0, as both are divisors. Zooming 0 to 10 about 10 by 2 gives 5 to 10.
void ZoomValues(ValueRange& range, double centre, double factor) {
    const double span = (range.max - range.min) / factor;
    const double share = (centre - range.min) / (range.max - range.min);
    range.min = centre - span * share;
    range.max = range.min + span;
}

bool ShowTimes(RunWindow& window, double a, double b) {
    if (std::abs(b - a) < kShortestSpan) {
        return false;
    }
    window.start = std::min(a, b);
    window.end = std::max(a, b);
    return true;
}

bool ShowValues(ValueRange& range, double a, double b) {
    // Written as a negated comparison so that a NaN end is refused as well.
    if (!(std::abs(b - a) > 0)) {
        return false;
    }
    range = {std::min(a, b), std::max(a, b)};
    return true;
}

std::optional<PointSpan> TraceSpanInWindow(const Run& run, const RunTrace& trace, double start,
                                           double end) {
    const RunStore& store = run.store();
    // The first point at or after the start, and below it the first at or after the end. With
    // points at 0, 1, 2 and so on, a window of 3.5 to 6.5 finds points 4 and 7, and the result is
    // 3 to 7.
    const std::size_t after_start = std::max(store.lowerBound(start), trace.first);
    const std::size_t at_end = std::min(store.lowerBound(end), trace.last + 1);
    if (after_start > trace.last || at_end <= trace.first) {
        // The trace lies wholly before or after the window: a line may still
        // cross it, from its last point to a later trace's first (never drawn).
        return std::nullopt;
    }
    // Steps outside the window only within the trace. A window lying between two neighbouring
    // points of the trace gets both, so the line that crosses it is not lost.
    return PointSpan{after_start > trace.first ? after_start - 1 : after_start,
                     at_end <= trace.last ? at_end : trace.last};
}

std::optional<std::size_t> NearestPoint(const Run& run, std::size_t unit, double time, double start,
                                        double end) {
    std::optional<std::size_t> best;
    double best_distance = 0;
    ForTracesOf(run, unit, [&](const RunTrace& trace) {
        const std::optional<PointSpan> span = TracePointsIn(run, trace, start, end);
        if (!span) {
            return;
        }
        // Each trace offers its own nearest point, and the closest of these wins. The strict
        // comparison below lets the earlier trace keep a tie.
        const std::size_t index = run.store().nearest(time, span->first, span->last);
        const double distance = std::abs(run.store().time(index) - time);
        if (!best || distance < best_distance) {
            best = index;
            best_distance = distance;
        }
    });
    return best;
}

std::vector<UnitStatistics> StatisticsInRange(const Run& run, double start, double end) {
    std::vector<UnitStatistics> result;
    const RunStore& store = run.store();
    for (std::size_t unit = 0; unit < run.units().size(); ++unit) {
        UnitStatistics unit_statistics{run.units()[unit], {}};
        RangeStatistics& all = unit_statistics.statistics;
        double sum = 0;
        ForTracesOf(run, unit, [&](const RunTrace& trace) {
            const std::optional<PointSpan> span = TracePointsIn(run, trace, start, end);
            if (!span) {
                return;
            }
            const RangeStatistics part = store.statistics(span->first, span->last);
            // Turns the trace's average back into a sum, so that each value weighs the same. One
            // value of 10 and three averaging 2 give 16 / 4 = 4, where averaging the two averages
            // would give 6.
            sum += part.average * static_cast<double>(part.count - part.overloads);
            all.count += part.count;
            all.overloads += part.overloads;
            all.extremes = CombineExtremes(store.columns(), all.extremes, part.extremes);
        });
        const std::size_t values = all.count - all.overloads;
        all.average = values > 0 ? sum / static_cast<double>(values) : 0.0;
        // Units without points in the range are dropped, so a position in the result is not a unit
        // number; the entry carries the unit's name instead.
        if (all.count > 0) {
            result.push_back(std::move(unit_statistics));
        }
    }
    return result;
}

// `statistics` must come from this same run: its extremes are point indexes, looked up here for
// both value and time.
std::string StatisticsLine(const Run& run, const std::vector<UnitStatistics>& statistics) {
    if (statistics.empty()) {
        return "No points in view";
    }
    std::string line;
    for (const UnitStatistics& unit : statistics) {
        const RangeStatistics& s = unit.statistics;
        if (!line.empty()) {
            line += "   |   ";
        }
        line += base::FormatText("%s: %zu points", unit.unit.c_str(), s.count);
        if (s.overloads > 0) {
            line += base::FormatText(" (%zu OL)", s.overloads);
        }
        // A unit without extremes ends after its counts, for instance "V: 3 points (3 OL)".
        if (s.extremes.hasValues()) {
            line += ", max " + ValueText(run.store().value(s.extremes.max_index)) + " at " +
                    run.timeText(s.extremes.max_index) + ", min " +
                    ValueText(run.store().value(s.extremes.min_index)) + " at " +
                    run.timeText(s.extremes.min_index) + ", average " + ValueText(s.average);
        }
    }
    return line;
}

std::vector<std::string> PointCardLines(const Run& run, std::size_t index) {
    const RunLabel& label = run.labelOf(index);
    const PointOrigin origin = run.originOf(index);
    return {run.timeText(index), ValueText(run.store().value(index)) + " " + label.unit,
            label.function, run.sources()[origin.source].name,
            base::FormatText("Point %zu", origin.point_number)};
}

FftSelection SelectForFft(const Run& run, std::size_t unit, double start, double end,
                          std::size_t most) {
    FftSelection selection;
    std::vector<PointSpan> spans;
    // The spans are collected and counted first, so a selection over the limit is turned down
    // before any value is copied.
    ForTracesOf(run, unit, [&](const RunTrace& trace) {
        if (const std::optional<PointSpan> span = TracePointsIn(run, trace, start, end)) {
            spans.push_back(*span);
            selection.count += span->last - span->first + 1;
        }
    });
    // Only `count` is filled in then; `values` stays empty, and `first` and `last` stay 0.
    if (selection.count < 2 || selection.count > most) {
        return selection;
    }
    selection.values.reserve(selection.count);
    for (const PointSpan& span : spans) {
        for (std::size_t i = span.first; i <= span.last; ++i) {
            // The spans are strung together without a mark for the gaps between traces, and
            // overloads go in as stored.
            selection.values.push_back(run.store().value(i));
        }
    }
    // At least two points were counted, so `spans` is not empty. Points of other units may lie
    // between `first` and `last`, so the two need not span exactly `count` points.
    selection.first = spans.front().first;
    selection.last = spans.back().last;
    return selection;
}

std::string FftLimitMessage(std::size_t count, std::size_t most) {
    return base::FormatText(
        "The selection holds %zu values; the FFT analysis takes at most %zu. Select a shorter "
        "range.",
        count, most);
}

}  // namespace md::run
