// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/time_text.h"

#include "core/base/meter_clock.h"

#include <cstdio>

namespace md::protocol {

std::string FormatTimeText(bool date_order, int year, int month, int day, int hour, int minute,
                           int second) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%d:%d", date_order ? month : day,
                  date_order ? day : month, year, hour, minute, second);
    return text;
}

std::string ShortTimeText(const Reading& r) {
    return FormatTimeText(r.date_order, r.year, r.month, r.day, r.hour, r.minute, r.second);
}

std::optional<std::string> CalendarTimeText(const Reading& r) {
    if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.hour > 23 || r.minute > 59 ||
        r.second > 59) {
        return std::nullopt;
    }
    const std::optional<base::MeterClock> local =
        base::AddSeconds(ReadingClock(r), ElapsedSeconds(r), base::ClockKind::Local);
    if (!local)
        return std::nullopt;
    return FormatTimeText(r.date_order, local->year, local->month, local->day, local->hour,
                          local->minute, local->second);
}

std::string RawCalendarTimeText(const Reading& r) {
    return FormatTimeText(r.date_order, kMeterCentury + r.year, r.month, r.day, r.hour, r.minute,
                          r.second);
}

}  // namespace md::protocol
