// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace md::base {

// The meter's date and time of day, year in full. A field may be out of its
// range (month 13, day 0, second 60): AddSeconds normalises it.
struct MeterClock {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const MeterClock&) const = default;
};

// How AddSeconds counts.
enum class ClockKind {
    // The clock is a wall-clock time of the computer's time zone: the seconds
    // pass as they do there, so across a daylight-saving change the wall clock
    // moves by the change as well. Fields normalise as mktime does.
    Local,
    // Calendar arithmetic with no time zone: every day has 86400 seconds.
    // Fields carry into the next larger unit (month 13 is January of the next
    // year, day 0 the last day of the month before).
    Civil,
};

// `clock` plus `seconds` (negative counts back), as `kind` says. None when the
// clock or the span is beyond any calendar (a field past +-1000000, more than
// 10^12 seconds), or the result is outside what the kind can represent (the
// system's time range for Local, the years -32767..32767 for Civil).
std::optional<MeterClock> AddSeconds(const MeterClock& clock, std::int64_t seconds, ClockKind kind);

// True when `clock` is a wall-clock time of the computer's time zone as it
// stands: a calendar date, a time of day, and not in the hour skipped when
// the clocks go forward (there AddSeconds first moves it out of that hour).
bool IsLocalTime(const MeterClock& clock);

// The local kind in two halves, for a caller that adds many offsets to one
// clock (a logger group's records): the clock placed once as a count of
// seconds by the computer's time zone, and the wall clock at such a count.
// AddSeconds(clock, n, ClockKind::Local) is LocalClockAt(*LocalSeconds(clock) + n).
std::optional<std::int64_t> LocalSeconds(const MeterClock& clock);
std::optional<MeterClock> LocalClockAt(std::int64_t seconds);

}  // namespace md::base
