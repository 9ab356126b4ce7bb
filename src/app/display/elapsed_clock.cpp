// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/elapsed_clock.h"

#include "app/display/lcd_text.h"

#include <QDateTime>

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
    const QDate date(2000 + reading.year, reading.month, reading.day);
    const QTime time(reading.hour, reading.minute, reading.second);
    if (!date.isValid() || !time.isValid())
        return ReadingHeader(reading);

    const int elapsed = reading.sub3_hour * 3600 + reading.sub3_minute * 60 + reading.sub3_second;
    const QDateTime t = QDateTime(date, time, Qt::LocalTime).addSecs(elapsed);
    if (!t.isValid())
        return ReadingHeader(reading);
    return {HeaderTimeText(t.time().hour(), t.time().minute(), reading.clock_24h),
            HeaderDateText(t.date().year() - 2000, t.date().month(), t.date().day(),
                           reading.date_order)};
}

std::string ReadingStartText(const protocol::Reading& reading) {
    return StartText(reading.year, reading.month, reading.day, reading.hour, reading.minute,
                     reading.second, reading.clock_24h, reading.date_order);
}

}  // namespace md::display
