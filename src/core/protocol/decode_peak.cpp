// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"
#include "core/protocol/function_table.h"
#include "core/protocol/mode_decoders.h"

#include <cstdio>
#include <optional>

namespace md::protocol {

namespace {
// The frame's clock in 12-hour form, day/month/year, each part as its two hex
// digits; hours after 12 are written as hour - 12 with "pm".
std::string PeakDateText(const FrameFields& frame, std::size_t k, int hour) {
    const unsigned year = frame.byte(k), month = frame.byte(k + 1), day = frame.byte(k + 2);
    const unsigned hour_byte = frame.byte(k + 3), minute = frame.byte(k + 4);
    const unsigned second = frame.byte(k + 5);
    char text[48];
    if (hour_byte <= 0x12) {
        std::snprintf(text, sizeof text, "%.2x/%.2x/%.2x %.2x:%.2x:%.2x am", day, month, year,
                      hour_byte, minute, second);
    } else {
        std::snprintf(text, sizeof text, "%.2x/%.2x/%.2x %.2d:%.2x:%.2x pm", day, month, year,
                      hour - 12, minute, second);
    }
    return text;
}

// A byte's two hex digits as a decimal number; none when either is a letter.
std::optional<int> BcdNumber(std::uint8_t byte) {
    const int tens = byte >> 4, ones = byte & 0x0F;
    if (tens > 9 || ones > 9)
        return std::nullopt;
    return tens * 10 + ones;
}

// The numbers of the peak date text, hour in its 12-hour form (13..23 become
// 1..11, as the text writes them). None unless every part is a BCD number.
std::optional<base::MeterClock> PeakDate(const FrameFields& frame, std::size_t k) {
    int parts[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<int> part = BcdNumber(frame.byte(k + i));
        if (!part)
            return std::nullopt;
        parts[i] = *part;
    }
    const int hour = parts[3];
    return base::MeterClock{kMeterCentury + parts[0],     parts[1], parts[2],
                            hour > 12 ? hour - 12 : hour, parts[4], parts[5]};
}
}  // namespace

void DecodePeakFrame(std::string_view frame_text, Reading& r) {
    const FrameFields frame(frame_text);
    DecodeStatisticsValues(frame, r);
    r.unit = frame.unitAt(24);
    r.sub1_unit = r.unit;
    r.sub2_unit = r.unit;
    r.sub3_unit = r.unit;
    DecodePackedDecimals(frame.byte(28), r);
    DecodeSubTimes(frame, 29, r);
    DecodeClock(frame, 38, r);
    r.peak_date_text = PeakDateText(frame, 38, r.hour);
    r.peak_date = PeakDate(frame, 38);
}

}  // namespace md::protocol
