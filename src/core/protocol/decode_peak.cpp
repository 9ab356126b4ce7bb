// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"
#include "core/protocol/function_table.h"
#include "core/protocol/mode_decoders.h"

#include <cstdio>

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
}

}  // namespace md::protocol
