// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/time_axis.h"

#include "core/protocol/reading.h"
#include "core/protocol/time_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace md::run {
namespace {

// Converts between time texts, clock seconds and the labels of a time axis. Clock seconds count
// from the start of 1970 without a time zone, in days of 86400. ParseTimeText splits a text into
// fields without deciding which of the first two is the day; ProvenDateOrder tells whether they
// settle it, and ClockSeconds applies a given order. The way back runs through CivilOf, shared by
// ClockText, TickText and SwapDayAndMonth. TickStep picks a label spacing, and TickText words a
// label to suit one.
constexpr std::int64_t kDaySeconds = 86400;

// Reads a number and the separator after it (none after the last field).
bool ReadField(std::string_view& text, int& field, char separator) {
    // At most five digits: no field of a clock needs more, and none overflows.
    std::size_t digits = 0;
    int value = 0;
    while (digits < text.size() && digits < 5 && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    // An empty field is refused, so a sign or a space before a number fails the text.
    if (digits == 0) {
        return false;
    }
    field = value;
    text.remove_prefix(digits);
    // '\0' marks the last field, after which nothing may follow.
    if (separator == '\0') {
        return text.empty();
    }
    // A sixth digit also ends up here, as it is not the separator.
    if (text.empty() || text.front() != separator) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

struct CivilClock {
    int year;
    int month;
    int day;
    std::int64_t second_of_day;
};

CivilClock CivilOf(std::int64_t seconds) {
    std::int64_t days = seconds / kDaySeconds;
    std::int64_t second_of_day = seconds % kDaySeconds;
    // Division rounds towards zero, so times before 1970 leave a negative remainder. Second -1
    // gives day 0 and remainder -1, corrected to day -1 and 86399, which is 23:59:59 on 31
    // December 1969.
    if (second_of_day < 0) {
        second_of_day += kDaySeconds;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), second_of_day};
}

std::optional<std::int64_t> SecondsOf(int year, int month, int day, std::int64_t second_of_day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // ok() knows the length of each month, leap years included. Without it, 31 April would roll
    // over into 1 May in the conversion below.
    if (month < 1 || day < 1 || !date.ok()) {
        return std::nullopt;
    }
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    return days * kDaySeconds + second_of_day;
}

}  // namespace

std::optional<TimeFields> ParseTimeText(std::string_view text) {
    TimeFields f;
    // Each call removes what it read from `text`, so the order of the calls is the format, as in
    // "3/4/24 9:05:07". The first failure ends the chain.
    if (!ReadField(text, f.first, '/') || !ReadField(text, f.second, '/') ||
        !ReadField(text, f.year, ' ') || !ReadField(text, f.hour, ':') ||
        !ReadField(text, f.minute, ':') || !ReadField(text, f.seconds, '\0')) {
        return std::nullopt;
    }
    // Either field may be the day, so both may reach 31, but one has to fit a month: 25/3 and 3/25
    // pass, 13/13 does not. Whether the month has that day is left to ClockSeconds.
    const bool date_fits = f.first >= 1 && f.second >= 1 && f.first <= 31 && f.second <= 31 &&
                           (f.first <= 12 || f.second <= 12);
    const bool time_fits = f.year >= 0 && f.year <= 9999 && f.hour >= 0 && f.hour <= 23 &&
                           f.minute >= 0 && f.minute <= 59 && f.seconds >= 0 && f.seconds <= 59;
    if (!date_fits || !time_fits) {
        return std::nullopt;
    }
    return f;
}

std::optional<DateOrder> ProvenDateOrder(const TimeFields& fields) {
    // 25/3 proves day first, 3/25 month first, and 3/4 proves nothing.
    if (fields.first > 12) {
        return DateOrder::DayFirst;
    }
    if (fields.second > 12) {
        return DateOrder::MonthFirst;
    }
    return std::nullopt;
}

std::optional<std::int64_t> ClockSeconds(const TimeFields& f, DateOrder order) {
    // A year below 100 is taken as two digits and gets the century added; a longer one is used as
    // it is.
    const int year = f.year < 100 ? protocol::kMeterCentury + f.year : f.year;
    const int day = order == DateOrder::DayFirst ? f.first : f.second;
    const int month = order == DateOrder::DayFirst ? f.second : f.first;
    return SecondsOf(year, month, day, (f.hour * 60 + f.minute) * 60 + f.seconds);
}

std::optional<std::int64_t> SwapDayAndMonth(std::int64_t seconds) {
    const CivilClock clock = CivilOf(seconds);
    // Day and month are passed in each other's place: 3 April becomes 4 March, while 25 March
    // gives nothing, as there is no month 25.
    return SecondsOf(clock.year, clock.day, clock.month, clock.second_of_day);
}

std::string ClockText(std::int64_t seconds, DateOrder order, bool two_digit_year) {
    const CivilClock clock = CivilOf(seconds);
    // Takes off the century that ClockSeconds adds, so it suits only years of that century.
    const int year = two_digit_year ? clock.year - protocol::kMeterCentury : clock.year;
    const auto second_of_day = static_cast<int>(clock.second_of_day);
    return protocol::FormatTimeText(order == DateOrder::MonthFirst, year, clock.month, clock.day,
                                    second_of_day / 3600, second_of_day / 60 % 60,
                                    second_of_day % 60);
}

std::int64_t TickStep(double span, int most_labels) {
    static constexpr std::int64_t kSteps[] = {
        1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
    // The least spacing that keeps to the label count; a count of 0 or less is treated as 1. An
    // hour with 7 labels wants about 514 seconds and gets 600.
    const double wanted = span / std::max(most_labels, 1);
    for (const std::int64_t step : kSteps) {
        if (static_cast<double>(step) >= wanted) {
            return step;
        }
    }
    // Beyond a day the step is whole days, more than `wanted`: 100000 seconds give two days.
    const auto days = static_cast<std::int64_t>(wanted / kDaySeconds) + 1;
    return days * kDaySeconds;
}

std::int64_t DayOf(std::int64_t seconds) {
    // Rounds down for negative seconds too, in step with CivilOf: -1 and -86400 are both day -1,
    // and -86401 is day -2.
    return seconds >= 0 ? seconds / kDaySeconds : -((-seconds + kDaySeconds - 1) / kDaySeconds);
}

std::string TickText(std::int64_t seconds, std::int64_t step, DateOrder order, bool with_date) {
    const CivilClock clock = CivilOf(seconds);
    const auto second_of_day = static_cast<int>(clock.second_of_day);
    char text[48];
    if (step < 60) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", second_of_day / 3600,
                      second_of_day / 60 % 60, second_of_day % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", second_of_day / 3600, second_of_day / 60 % 60);
    }
    // For 9:05 on 3 April, day first, a step of 300 gives "9:05", or "3/4 9:05" with the date.
    // From a step of one day on, the label is the date alone, whatever `with_date` says.
    if (!with_date && step < kDaySeconds) {
        return text;
    }
    const int a = order == DateOrder::DayFirst ? clock.day : clock.month;
    const int b = order == DateOrder::DayFirst ? clock.month : clock.day;
    char date[24];
    std::snprintf(date, sizeof date, "%d/%d", a, b);
    return step >= kDaySeconds ? std::string(date) : std::string(date) + " " + text;
}

}  // namespace md::run
