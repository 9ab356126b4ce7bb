// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"

#include "core/base/hex_text.h"
#include "core/base/text_encoding.h"
#include "core/protocol/function_table.h"

#include <bit>
#include <cstdio>

namespace md::protocol {

namespace {
bool IsWhiteSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int DecimalDigit(std::string_view text, std::size_t index) {
    if (index >= text.size())
        return -1;
    const char c = text[index];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

std::string UnitText(const FrameFields& frame, std::size_t k, bool trim) {
    unsigned char chars[4];
    std::size_t length = 0;
    while (length < 4 && (chars[length] = frame.byte(k + length)) != 0)
        ++length;
    std::size_t begin = 0;
    if (trim) {
        while (begin < length && IsWhiteSpace(chars[begin]))
            ++begin;
        while (length > begin && IsWhiteSpace(chars[length - 1]))
            --length;
    }
    std::string text;
    for (std::size_t i = begin; i < length; ++i)
        base::AppendLatin1(text, chars[i]);
    return text;
}
}  // namespace

std::uint8_t FrameFields::byte(std::size_t k) const {
    return base::HexByteAt(text_, k);
}

float FrameFields::floatAt(std::size_t k) const {
    const std::uint32_t bits = static_cast<std::uint32_t>(byte(k)) |
                               static_cast<std::uint32_t>(byte(k + 1)) << 8 |
                               static_cast<std::uint32_t>(byte(k + 2)) << 16 |
                               static_cast<std::uint32_t>(byte(k + 3)) << 24;
    return std::bit_cast<float>(bits);
}

std::string FrameFields::rawUnitAt(std::size_t k) const {
    return UnitText(*this, k, false);
}

std::string FrameFields::unitAt(std::size_t k) const {
    return UnitText(*this, k, true);
}

std::uint8_t FrameFields::bcdAt(std::size_t k) const {
    const int tens = DecimalDigit(text_, 2 * k);
    if (tens < 0)
        return 0;
    const int ones = DecimalDigit(text_, 2 * k + 1);
    return static_cast<std::uint8_t>(ones < 0 ? tens : tens * 10 + ones);
}

std::string FrameFields::timeStampAt(std::size_t k) const {
    char text[16];
    std::snprintf(text, sizeof text, "%.2x:%.2x:%.2x", byte(k), byte(k + 1), byte(k + 2));
    return text;
}

void DecodeFlags(std::uint8_t flags, Reading& reading) {
    reading.flag_a = (flags & 0x01) != 0;
    reading.flag_b = (flags & 0x02) == 0;
    reading.flag_c = (flags & 0x04) != 0;
    reading.flag_d = (flags & 0x08) != 0;
}

void DecodeClock(const FrameFields& frame, std::size_t k, Reading& reading) {
    reading.year = frame.bcdAt(k);
    reading.month = frame.bcdAt(k + 1);
    reading.day = frame.bcdAt(k + 2);
    reading.hour = frame.bcdAt(k + 3);
    reading.minute = frame.bcdAt(k + 4);
    reading.second = frame.bcdAt(k + 5);
}

void DecodeClockFormat(std::uint8_t format, Reading& reading) {
    reading.clock_24h = (format & 0x01) != 0;
    reading.date_order = (format & 0x02) != 0;
}

void DecodeStatisticsValues(const FrameFields& frame, Reading& reading) {
    reading.function = FunctionText(frame.byte(2));
    DecodeFlags(frame.byte(3), reading);
    reading.value = frame.floatAt(4);
    reading.sub1_value = frame.floatAt(8);
    reading.sub2_value = frame.floatAt(12);
    reading.sub3_value = frame.floatAt(16);
    reading.ol_value = frame.floatAt(20);
}

void DecodePackedDecimals(std::uint8_t packed, Reading& reading) {
    reading.decimals = PackedDecimals(packed, 0);
    reading.sub1_decimals = PackedDecimals(packed, 1);
    reading.sub2_decimals = PackedDecimals(packed, 2);
    reading.sub3_decimals = PackedDecimals(packed, 3);
}

void DecodeSubTimes(const FrameFields& frame, std::size_t k, Reading& reading) {
    reading.sub1_time = frame.timeStampAt(k);
    reading.sub2_time = frame.timeStampAt(k + 3);
    reading.sub3_time = frame.timeStampAt(k + 6);
    reading.sub3_hour = frame.bcdAt(k + 6);
    reading.sub3_minute = frame.bcdAt(k + 7);
    reading.sub3_second = frame.bcdAt(k + 8);
}

}  // namespace md::protocol
