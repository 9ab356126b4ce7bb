// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/meter_clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace md::protocol {

// The meter sends its year within the century that starts here.
inline constexpr int kMeterCentury = 2000;

// One decoded measurement frame: what the meter's screen shows at one moment.
// Each mode decoder overwrites the fields its display mode carries and leaves
// the others as the last frame that wrote them. Texts are UTF-8.
struct Reading {
    std::string function;
    bool flag_a = false;  // "Hold" annunciator
    bool flag_b = false;  // automatic range (inverse of flag bit 1)
    float ol_value = 0;
    float value = 0;
    std::string unit;
    int decimals = 0;

    float sub1_value = 0;
    std::string sub1_unit;
    int sub1_decimals = 0;
    std::string sub1_time;
    float sub2_value = 0;
    std::string sub2_unit;
    int sub2_decimals = 0;
    std::string sub2_time;
    float sub3_value = 0;
    std::string sub3_unit;
    int sub3_decimals = 0;
    std::string sub3_time;
    std::string peak_date_text;
    // The numbers the Peak decoder writes into `peak_date_text`: year in full,
    // hour in its 12-hour form as written. None before the first Peak frame,
    // or when a part of that date is not a BCD number.
    std::optional<base::MeterClock> peak_date;

    float rel_reference = 0;
    float rel_value = 0;

    float dcac_first = 0;
    std::string dcac_first_unit;
    float dcac_second = 0;
    std::string dcac_second_unit;
    int dcac_kind = 0;

    float second_value = 0;
    std::string second_unit;
    float duty = 0;

    bool flag_c = false;
    bool flag_d = false;
    bool flag_e = false;

    std::uint8_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    bool clock_24h = false;
    bool date_order = false;
    std::uint8_t sub3_hour = 0;
    std::uint8_t sub3_minute = 0;
    std::uint8_t sub3_second = 0;

    bool operator==(const Reading&) const = default;
};

// The frame's clock (`year` .. `second`), year in full.
inline base::MeterClock ReadingClock(const Reading& reading) {
    return {kMeterCentury + reading.year,
            reading.month,
            reading.day,
            reading.hour,
            reading.minute,
            reading.second};
}

// The third time stamp (`sub3_hour`, `sub3_minute`, `sub3_second`) in seconds:
// the time elapsed since the frame's clock in MaxMinAvg and Peak frames.
inline int ElapsedSeconds(const Reading& reading) {
    return reading.sub3_hour * 3600 + reading.sub3_minute * 60 + reading.sub3_second;
}

// Assigns every field of `source` to `destination`, texts included.
inline void CopyReading(Reading& destination, const Reading& source) {
    destination = source;
}

}  // namespace md::protocol
