// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logger/logger_frames.h"

#include "core/base/hex_text.h"
#include "core/protocol/frame_fields.h"
#include "core/protocol/function_table.h"
#include "core/protocol/time_text.h"

#include <array>
#include <bit>
#include <cstdio>
#include <optional>

namespace md::logger {

namespace {

constexpr std::array<std::string_view, 32> kLoggerUnits = {
    "℉",    "VAC", "VDC",  "mVDC", "Ω", "nF", "℃",   "ADC", "mADC", "uADC", "%",
    "mVAC", "AAC", "mAAC", "uAAC", "V", "HZ", "VAC", "Ω",   "",     "",     "V",
    "mV",   "A",   "mA",   "uA",   "",  "",   "",    "",    "",     "HZ",
};

constexpr float kOverloadMark = 500000.0f;

// The start given to a group whose own start is no calendar time.
constexpr base::MeterClock kSubstituteStart{2010, 9, 10, 10, 10, 10};

std::uint32_t U32At(const protocol::FrameFields& frame, std::size_t k) {
    return static_cast<std::uint32_t>(frame.byte(k)) |
           static_cast<std::uint32_t>(frame.byte(k + 1)) << 8 |
           static_cast<std::uint32_t>(frame.byte(k + 2)) << 16 |
           static_cast<std::uint32_t>(frame.byte(k + 3)) << 24;
}

// The leading decimal digits of a text field, as "%d" reads them (0 when none).
int LeadingNumber(std::string_view text, std::size_t& pos) {
    int number = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        number = number * 10 + (text[pos] - '0');
        ++pos;
    }
    // Skip what is left of the field up to its separator.
    while (pos < text.size() && text[pos] != '/' && text[pos] != ' ' && text[pos] != ':')
        ++pos;
    if (pos < text.size())
        ++pos;
    return number;
}

// Scaling of frequency, capacitance and resistance: below 500 in the base
// unit, below 500000 in thousands, else in millions; at or beyond the overload
// limit the mark +-500000 in the largest unit.
ScaledValue ScaleInThousands(float value, float limit, bool negative_overload,
                             const std::array<const char*, 3>& units) {
    if (value >= limit)
        return {kOverloadMark, units[2]};
    if (negative_overload && value <= -limit)
        return {-kOverloadMark, units[2]};
    if (value < 500.0f)
        return {value, units[0]};
    if (value < 500000.0f)
        return {value / 1000.0f, units[1]};
    return {value / 1000000.0f, units[2]};
}

}  // namespace

LoggerListData DecodeListEntry(std::string_view entry) {
    const protocol::FrameFields frame(entry);
    char time[40];
    std::snprintf(time, sizeof time, "%.2x-%.2x-20%.2x, %.2x %.2x %.2x", frame.byte(7),
                  frame.byte(6), frame.byte(5), frame.byte(8), frame.byte(9), frame.byte(10));
    LoggerListData data;
    data.function_name = std::string(protocol::FunctionText(frame.byte(4)));
    data.record_time = time;
    data.sample_interval = static_cast<std::int32_t>(U32At(frame, 11));
    data.data_points = static_cast<std::int32_t>(U32At(frame, 19));
    data.record_address = frame.byte(2);
    return data;
}

int DirectoryEntryCount(std::string_view entry) {
    return base::HexByteAt(entry, 3);
}

LoggerGroupHeader DecodeGroupHeader(std::string_view header) {
    const protocol::FrameFields frame(header);
    const unsigned f = frame.byte(2);
    char time[40];
    std::snprintf(time, sizeof time, "%.2x/%.2x/%.2x %.2x:%.2x:%.2x", frame.byte(5), frame.byte(4),
                  frame.byte(3), frame.byte(6), frame.byte(7), frame.byte(8));
    LoggerGroupHeader group;
    group.group_function = std::string(protocol::FunctionText(f));
    group.group_function_index = static_cast<int>(f);
    group.group_unit = std::string(LoggerUnit(f));
    group.group_time = time;
    group.group_aux = U32At(frame, 9);
    group.group_word_2 = U32At(frame, 13);
    group.group_word_3 = U32At(frame, 17);
    group.block_count = frame.byte(21) | frame.byte(22) << 8;
    group.group_overload_limit = LoggerOverloadLimit(f);
    return group;
}

std::string_view LoggerUnit(unsigned function_index) {
    return function_index < kLoggerUnits.size() ? kLoggerUnits[function_index] : std::string_view{};
}

float LoggerOverloadLimit(unsigned function_index) {
    switch (function_index) {
        case 0:
            return 1350.0f;
        case 3:
        case 8:
        case 11:
        case 13:
        case 24:
            return 500.0f;
        case 4:
            return 49990000.0f;
        case 5:
            return 10000000.0f;
        case 6:
            return 2462.0f;
        case 7:
        case 12:
        case 23:
            return 10.0f;
        case 9:
        case 14:
            return 5000.0f;
        default:
            return 1000.0f;
    }
}

LoggerRecord DecodeLoggerRecord(std::string_view record) {
    const protocol::FrameFields frame(record);
    return {frame.floatAt(0), std::bit_cast<std::int32_t>(U32At(frame, 4))};
}

ScaledValue ScaleLoggerValue(const LoggerGroupHeader& group, float value) {
    const float limit = group.group_overload_limit;
    switch (group.group_function_index) {
        case 16:
        case 31:  // frequency: no negative overload
            return ScaleInThousands(value, limit, false, {"HZ", "KHZ", "MHZ"});
        case 5:
            return ScaleInThousands(value, limit, true, {"nF", "uF", "mF"});
        case 4:
            return ScaleInThousands(value, limit, true, {"Ω", "KΩ", "MΩ"});
        default:
            return {value, group.group_unit};
    }
}

LoggerStartTime GroupStartTime(std::string_view group_time) {
    std::size_t pos = 0;
    const int day = LeadingNumber(group_time, pos);
    const int month = LeadingNumber(group_time, pos);
    const int year = LeadingNumber(group_time, pos);
    const int hour = LeadingNumber(group_time, pos);
    const int minute = LeadingNumber(group_time, pos);
    const int second = LeadingNumber(group_time, pos);

    const base::MeterClock start{protocol::kMeterCentury + year, month, day, hour, minute, second};
    const bool valid = day >= 1 && day <= 31 && month >= 1 && month <= 12 && hour <= 23 &&
                       minute <= 59 && second <= 59;
    // A start the computer's calendar cannot place counts as wrong too.
    if (valid) {
        if (const std::optional<std::int64_t> seconds = base::LocalSeconds(start))
            return {start, *seconds, false};
    }
    return {kSubstituteStart, base::LocalSeconds(kSubstituteStart).value_or(0), true};
}

std::string RecordTimeText(const LoggerStartTime& start, std::int32_t offset_s) {
    // The start was placed once per group; each record only adds its offset.
    const std::optional<base::MeterClock> local =
        base::LocalClockAt(start.local_seconds + offset_s);
    if (!local)
        return {};
    return protocol::FormatTimeText(false, local->year, local->month, local->day, local->hour,
                                    local->minute, local->second);
}

}  // namespace md::logger
