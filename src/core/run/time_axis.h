// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace md::run {

// The fields of a point's time text "a/b/y h:m:s" as written, before the
// order of day and month is known. `year` is as written (two digits for
// most live readings).
struct TimeFields {
    int first = 0;  // day, or month when the month comes first
    int second = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int seconds = 0;
};

// Which of the first two date fields is the month.
enum class DateOrder { DayFirst, MonthFirst };

// The fields of a time text, or nothing when it is not "a/b/y h:m:s" with
// numbers in calendar ranges (either order of day and month).
std::optional<TimeFields> ParseTimeText(std::string_view text);

// The order a text proves: a first field past 12 is a day, a second field
// past 12 is a day too. Nothing when both orders fit.
std::optional<DateOrder> ProvenDateOrder(const TimeFields& fields);

// Seconds since 1970-01-01 00:00:00 of the clock the fields show, counted as
// calendar time (every day 86400 seconds, no time zone), so that the axis
// shows the clock as recorded. A two-digit year is in the meter's century.
// Nothing when the fields are no date in `order`.
std::optional<std::int64_t> ClockSeconds(const TimeFields& fields, DateOrder order);

// The clock seconds of `seconds` read back in the other order of day and
// month (what a run does when a later point proves the order it assumed
// wrong); nothing when that is no date.
std::optional<std::int64_t> SwapDayAndMonth(std::int64_t seconds);

// The time text of whole clock seconds as the meter writes it: no leading
// zeros, the year with two digits when `two_digit_year`.
std::string ClockText(std::int64_t seconds, DateOrder order, bool two_digit_year);

// A round step between labels of a clock axis (1, 2, 5, 10, 15, 30 s, 1, 2,
// 5, 10, 15, 30 min, 1, 2, 3, 6, 12 h, whole days) that puts at most
// `most_labels` labels on `span` seconds.
std::int64_t TickStep(double span, int most_labels);

// The label of a tick at whole clock second `seconds` for ticks `step`
// apart: "10:05:30" below a minute, "10:05" below a day; the date ("1/6")
// goes before it on the first label and wherever a new day begins.
std::string TickText(std::int64_t seconds, std::int64_t step, DateOrder order, bool with_date);

// The day of clock second `seconds` (for telling where a new day begins).
std::int64_t DayOf(std::int64_t seconds);

}  // namespace md::run
