// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/elapsed_clock.h"

#include "app/display/lcd_text.h"
#include "core/base/meter_clock.h"

#include <optional>

namespace md::display {

HeaderTexts ReadingHeader(const protocol::Reading& reading) {
    return {HeaderTimeText(reading.hour, reading.minute, reading.clock_24h),
            HeaderDateText(reading.year, reading.month, reading.day, reading.date_order)};
}

bool HasUnsetDate(const protocol::Reading& reading) {
    return reading.month == 0 || reading.day == 0;
}

HeaderTexts ElapsedHeader(protocol::Reading& reading) {
    if (HasUnsetDate(reading)) {
        reading.month = 1;
        reading.day = 1;
    }
    const base::MeterClock start = protocol::ReadingClock(reading);
    if (!base::IsLocalTime(start))
        return ReadingHeader(reading);
    const std::optional<base::MeterClock> t =
        base::AddSeconds(start, protocol::ElapsedSeconds(reading), base::ClockKind::Local);
    if (!t)
        return ReadingHeader(reading);
    return {
        HeaderTimeText(t->hour, t->minute, reading.clock_24h),
        HeaderDateText(t->year - protocol::kMeterCentury, t->month, t->day, reading.date_order)};
}

std::string ReadingStartText(const protocol::Reading& reading) {
    return StartText(reading.year, reading.month, reading.day, reading.hour, reading.minute,
                     reading.second, reading.clock_24h, reading.date_order);
}

}  // namespace md::display
