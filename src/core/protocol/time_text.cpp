// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/time_text.h"

#include <cstdio>
#include <ctime>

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
    std::tm clock{};
    clock.tm_year = r.year + 2000 - 1900;
    clock.tm_mon = r.month - 1;
    clock.tm_mday = r.day;
    clock.tm_hour = r.hour;
    clock.tm_min = r.minute;
    clock.tm_sec = r.second;
    clock.tm_isdst = -1;
    std::time_t time = std::mktime(&clock);
    if (time == static_cast<std::time_t>(-1))
        return std::nullopt;
    time += r.sub3_hour * 3600 + r.sub3_minute * 60 + r.sub3_second;
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return std::nullopt;
    return FormatTimeText(r.date_order, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec);
}

std::string RawCalendarTimeText(const Reading& r) {
    return FormatTimeText(r.date_order, r.year + 2000, r.month, r.day, r.hour, r.minute, r.second);
}

}  // namespace md::protocol
