// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/run.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace md::run {

// A visible range of values.
struct ValueRange {
    double min = -1;
    double max = 1;
    bool operator==(const ValueRange&) const = default;
};

// What the run view shows: the clock seconds start..end and, for each of the
// run's units (in the order of Run::units()), a range of values.
struct RunWindow {
    double start = 0;
    double end = 1;
    std::vector<ValueRange> values;
    bool operator==(const RunWindow&) const = default;
};

// "All": the whole run, each unit's values from its smallest to its largest
// with a twentieth of room on both sides (a flat unit gets +-0.1).
RunWindow WholeRunWindow(const Run& run);

// Zooming about a point by `factor` (2 halves the span, 0.5 doubles it): the
// clock axis, one unit's values, or both. A span never shrinks below
// kShortestSpan seconds.
inline constexpr double kShortestSpan = 1.0;
void ZoomTime(RunWindow& window, double centre, double factor);
void ZoomValues(ValueRange& range, double centre, double factor);

// Shows the clock seconds or values between a drag's two ends (in either
// order); a span shorter than kShortestSpan seconds, or no span of values,
// changes nothing. True when the window changed.
bool ShowTimes(RunWindow& window, double a, double b);
bool ShowValues(ValueRange& range, double a, double b);

// The points of `trace` whose times lie in the window's clock range, with
// the one just outside on either side (the lines that enter and leave the
// picture); nothing when the trace has no point there.
struct PointSpan {
    std::size_t first = 0;
    std::size_t last = 0;
};
std::optional<PointSpan> TraceSpanInWindow(const Run& run, const RunTrace& trace, double start,
                                           double end);

// The point of unit `unit` nearest in time to `time` within the window's
// clock range (nothing when the unit has none there).
std::optional<std::size_t> NearestPoint(const Run& run, std::size_t unit, double time, double start,
                                        double end);

// The statistics of each unit over the clock range start..end.
struct UnitStatistics {
    std::string unit;
    RangeStatistics statistics;
};
std::vector<UnitStatistics> StatisticsInRange(const Run& run, double start, double end);

// One line of them: per unit its count, maximum and minimum with their
// times, and average ("OL" counts appear as such).
std::string StatisticsLine(const Run& run, const std::vector<UnitStatistics>& statistics);

// The lines of the point card: time, value and unit, function, recording
// and point number there.
std::vector<std::string> PointCardLines(const Run& run, std::size_t index);

// The values of unit `unit` in the clock range start..end, for the FFT
// analysis, when there are at least two and at most `most`; otherwise
// nothing and `count` says how many there are.
struct FftSelection {
    std::size_t count = 0;
    std::vector<double> values;
    std::size_t first = 0;  // the run's first and last point of the selection
    std::size_t last = 0;
};
FftSelection SelectForFft(const Run& run, std::size_t unit, double start, double end,
                          std::size_t most);

// The message when a selection holds more values than the analysis takes.
std::string FftLimitMessage(std::size_t count, std::size_t most);

}  // namespace md::run
