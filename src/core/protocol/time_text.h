// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/reading.h"

#include <optional>
#include <string>

namespace md::protocol {

// "%d/%d/%d %d:%d:%d": month, day, year when `date_order` is set, otherwise
// day, month, year; then hour, minute, second. No leading zeros.
std::string FormatTimeText(bool date_order, int year, int month, int day, int hour, int minute,
                           int second);

// The frame clock with its two-digit `year` (Basic, Relative, DcAc, AcDual, Frequency).
std::string ShortTimeText(const Reading& reading);

// MaxMinAvg and Peak: the frame clock as local calendar time in 20yy, plus the
// third time stamp (`sub3_hour`, `sub3_minute`, `sub3_second`), converted back
// to local time (daylight saving decided by the system's time zone), with a
// four-digit year. None when the clock is not a calendar time (month outside
// 1..12, day outside 1..31, hour past 23, minute or second past 59).
std::optional<std::string> CalendarTimeText(const Reading& reading);

// The frame clock as received, four-digit year, for a clock that is not a
// calendar time.
std::string RawCalendarTimeText(const Reading& reading);

}  // namespace md::protocol
