// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/reading.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace md::protocol {

// Read access to the fields of one frame held as hex text (byte k is characters
// 2k and 2k+1). Reads past the end of the text yield zero bytes, so a decoder
// never reads outside its frame whatever it is given.
class FrameFields {
  public:
    explicit FrameFields(std::string_view frame_text) : text_(frame_text) {}

    std::uint8_t byte(std::size_t k) const;
    // IEEE 754 single precision, least significant byte first.
    float floatAt(std::size_t k) const;
    // Four bytes taken as Latin-1 characters up to the first zero byte, as UTF-8.
    std::string rawUnitAt(std::size_t k) const;
    // The same, without white space at either end.
    std::string unitAt(std::size_t k) const;
    // The byte's two hex characters read as a decimal number: 0x25 gives 25,
    // 0x2A gives 2 (its leading decimal digits), 0xA5 gives 0.
    std::uint8_t bcdAt(std::size_t k) const;
    // Three bytes written as "%.2x:%.2x:%.2x".
    std::string timeStampAt(std::size_t k) const;

  private:
    std::string_view text_;
};

// Flag byte: `flag_a` bit 0, `flag_b` not bit 1, `flag_c` bit 2, `flag_d` bit 3.
void DecodeFlags(std::uint8_t flags, Reading& reading);

// Six BCD bytes from k: `year`, `month`, `day`, `hour`, `minute`, `second`.
void DecodeClock(const FrameFields& frame, std::size_t k, Reading& reading);

// Clock-format byte: `clock_24h` bit 0, `date_order` bit 1.
void DecodeClockFormat(std::uint8_t format, Reading& reading);

// A decimals byte d gives 5 - d digits.
inline int DecimalsFromByte(std::uint8_t d) {
    return 5 - d;
}

// Packed decimals: the 2-bit count at bit pair `slot` (0 = main reading, 1..3
// the secondary readings), each giving 5 - count digits.
inline int PackedDecimals(std::uint8_t packed, int slot) {
    return 5 - ((packed >> (2 * slot)) & 3);
}

// The secondary readings of MaxMinAvg and Peak frames, which share their
// layout up to the units: function, flags, the main value, the three
// secondary values and the overload limit (bytes 2 to 23).
void DecodeStatisticsValues(const FrameFields& frame, Reading& reading);

// Packed decimals byte: `decimals` and `sub1_decimals` .. `sub3_decimals`.
void DecodePackedDecimals(std::uint8_t packed, Reading& reading);

// Three time stamps from k (three BCD bytes each): `sub1_time` .. `sub3_time`,
// and the third as numbers in `sub3_hour`, `sub3_minute`, `sub3_second`.
void DecodeSubTimes(const FrameFields& frame, std::size_t k, Reading& reading);

}  // namespace md::protocol
