// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/reading.h"

#include <string>

namespace md::display {

struct HeaderTexts {
    std::string time;
    std::string date;
};

// Header clock and date of the Basic-like screens: the meter's clock as it is.
HeaderTexts ReadingHeader(const protocol::Reading& reading);

// Header of the MaxMinAvg and Peak screens: the meter's clock plus the elapsed
// time of the third sub-reading (sub3_hour:sub3_minute:sub3_second), through the
// local calendar. A month or day of 0 is replaced by 1 in `reading` first (the
// meter's clock was not set). A clock that still forms no local date-time (no
// calendar date, or inside the hour skipped when summer time begins) shows the
// meter's own clock without the elapsed time.
HeaderTexts ElapsedHeader(protocol::Reading& reading);

// True when the meter's date has a month or day of 0 (the meter's clock was never set).
bool HasUnsetDate(const protocol::Reading& reading);

// The start line text of the MaxMinAvg and Peak screens, from the Reading's own clock.
std::string ReadingStartText(const protocol::Reading& reading);

}  // namespace md::display
