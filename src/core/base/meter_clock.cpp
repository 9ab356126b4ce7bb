// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/meter_clock.h"

#include <chrono>
#include <ctime>
#include <initializer_list>
#include <utility>

namespace md::base {

namespace {

namespace chrono = std::chrono;

// Beyond these no calendar is meant; within them the arithmetic below stays
// inside its integer types.
constexpr int kFieldReach = 1'000'000;
constexpr std::int64_t kSecondsReach = 1'000'000'000'000;

bool WithinReach(const MeterClock& clock, std::int64_t seconds) {
    for (const int field :
         {clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second}) {
        if (field < -kFieldReach || field > kFieldReach)
            return false;
    }
    return seconds >= -kSecondsReach && seconds <= kSecondsReach;
}

std::int64_t FloorDivide(std::int64_t number, std::int64_t divisor) {
    return number / divisor - (number % divisor < 0 ? 1 : 0);
}

std::optional<MeterClock> AddLocalSeconds(const MeterClock& clock, std::int64_t seconds) {
    const std::optional<std::int64_t> start = LocalSeconds(clock);
    if (!start)
        return std::nullopt;
    return LocalClockAt(*start + seconds);
}

std::optional<MeterClock> AddCivilSeconds(const MeterClock& clock, std::int64_t seconds) {
    // The month carries into the year first; the rest is a count of seconds
    // from the first of that month.
    const std::int64_t month_count = std::int64_t{clock.year} * 12 + (clock.month - 1);
    const std::int64_t year_number = FloorDivide(month_count, 12);
    if (year_number < static_cast<int>(chrono::year::min()) ||
        year_number > static_cast<int>(chrono::year::max()))
        return std::nullopt;
    const chrono::sys_days first_of_month{
        chrono::year{static_cast<int>(year_number)} /
        chrono::month{static_cast<unsigned>(month_count - year_number * 12 + 1)} / 1};
    const std::int64_t offset = (clock.day - std::int64_t{1}) * 86400 +
                                std::int64_t{clock.hour} * 3600 + std::int64_t{clock.minute} * 60 +
                                clock.second + seconds;
    const chrono::sys_seconds moment = first_of_month + chrono::seconds{offset};
    const chrono::sys_days date = chrono::floor<chrono::days>(moment);
    if (date < chrono::sys_days{chrono::year::min() / chrono::January / 1} ||
        date > chrono::sys_days{chrono::year::max() / chrono::December / 31})
        return std::nullopt;
    const chrono::year_month_day calendar{date};
    const chrono::hh_mm_ss time{moment - date};
    return MeterClock{static_cast<int>(calendar.year()),
                      static_cast<int>(static_cast<unsigned>(calendar.month())),
                      static_cast<int>(static_cast<unsigned>(calendar.day())),
                      static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count())};
}

}  // namespace

std::optional<MeterClock> AddSeconds(const MeterClock& clock, std::int64_t seconds,
                                     ClockKind kind) {
    if (!WithinReach(clock, seconds))
        return std::nullopt;
    return kind == ClockKind::Local ? AddLocalSeconds(clock, seconds)
                                    : AddCivilSeconds(clock, seconds);
}

std::optional<std::int64_t> LocalSeconds(const MeterClock& clock) {
    if (!WithinReach(clock, 0))
        return std::nullopt;
    std::tm fields{};
    fields.tm_year = clock.year - 1900;
    fields.tm_mon = clock.month - 1;
    fields.tm_mday = clock.day;
    fields.tm_hour = clock.hour;
    fields.tm_min = clock.minute;
    fields.tm_sec = clock.second;
    fields.tm_isdst = -1;  // daylight saving as the time zone has it on that date
    const std::time_t start = std::mktime(&fields);
    if (start == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<std::int64_t>(start);
}

std::optional<MeterClock> LocalClockAt(std::int64_t seconds) {
    if (!std::in_range<std::time_t>(seconds))
        return std::nullopt;
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr)
        return std::nullopt;
    return MeterClock{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool IsLocalTime(const MeterClock& clock) {
    // Any other clock comes back from the normalisation changed.
    const std::optional<MeterClock> same = AddSeconds(clock, 0, ClockKind::Local);
    return same && *same == clock;
}

}  // namespace md::base
