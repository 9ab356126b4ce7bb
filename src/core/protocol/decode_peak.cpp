#include "protocol/frame_fields.h"
#include "protocol/function_table.h"
#include "protocol/mode_decoders.h"

#include <cstdio>

namespace md {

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
    r.function = FunctionText(frame.byte(2));
    DecodeFlags(frame.byte(3), r);
    r.value = frame.floatAt(4);
    r.sub1_value = frame.floatAt(8);
    r.sub2_value = frame.floatAt(12);
    r.sub3_value = frame.floatAt(16);
    r.ol_value = frame.floatAt(20);
    r.unit = frame.unitAt(24);
    r.sub1_unit = r.unit;
    r.sub2_unit = r.unit;
    r.sub3_unit = r.unit;
    const std::uint8_t packed = frame.byte(28);
    r.decimals = PackedDecimals(packed, 0);
    r.sub1_decimals = PackedDecimals(packed, 1);
    r.sub2_decimals = PackedDecimals(packed, 2);
    r.sub3_decimals = PackedDecimals(packed, 3);
    r.sub1_time = frame.timeStampAt(29);
    r.sub2_time = frame.timeStampAt(32);
    r.sub3_time = frame.timeStampAt(35);
    r.sub3_hour = frame.bcdAt(35);
    r.sub3_minute = frame.bcdAt(36);
    r.sub3_second = frame.bcdAt(37);
    DecodeClock(frame, 38, r);
    r.peak_date_text = PeakDateText(frame, 38, r.hour);
}

}  // namespace md
