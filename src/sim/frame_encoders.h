// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Measurement frames as the meter sends them, one encoder per display mode:
// A0, 8N (live) or 9N (saved reading), the mode's fields, A1.

#include "core/protocol/meter_events.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace md::sim {

struct MeterTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct MeterClock {
    int year = 25;  // two digits
    int month = 1;
    int day = 1;
    MeterTime time;
};

struct SubReading {
    float value = 0;
    std::string unit;
    int decimals_count = 2;  // decimals = 5 - count, 0..3 in packed form
    MeterTime time;
};

// Everything a frame of any mode may carry. Each encoder takes the fields of
// its own layout and ignores the rest.
struct FrameContent {
    std::uint8_t function = 2;  // function table index
    std::uint8_t flags = 0;     // bit 0 hold, bit 1 manual range, bits 2..4 screen variants
    float value = 0;
    float ol_value = 0;
    std::string unit;                // up to four characters, as the meter spells them
    std::uint8_t decimals_byte = 2;  // decimals = 5 - byte
    std::array<SubReading, 3> subs;  // MaxMinAvg and Peak
    float rel_reference = 0;
    float rel_value = 0;
    float dcac_first = 0;
    float dcac_second = 0;
    std::uint8_t dcac_kind = 3;
    float second_value = 0;
    std::string second_unit;  // AcDual, four characters as sent
    float duty_fraction = 0;  // Frequency
    MeterClock clock;
    std::uint8_t clock_format = 0x01;  // bit 0 24-hour clock, bit 1 month before day
};

std::vector<std::uint8_t> EncodeBasicFrame(const FrameContent& content, bool saved);
std::vector<std::uint8_t> EncodeMaxMinAvgFrame(const FrameContent& content, bool saved);
std::vector<std::uint8_t> EncodeRelativeFrame(const FrameContent& content, bool saved);
std::vector<std::uint8_t> EncodePeakFrame(const FrameContent& content, bool saved);
std::vector<std::uint8_t> EncodeDcAcFrame(const FrameContent& content, bool saved);
std::vector<std::uint8_t> EncodeAcDualFrame(const FrameContent& content, bool saved);
std::vector<std::uint8_t> EncodeFrequencyFrame(const FrameContent& content, bool saved);

// The encoder of `mode`.
std::vector<std::uint8_t> EncodeFrame(protocol::DisplayMode mode, const FrameContent& content,
                                      bool saved);

// Frame length in bytes of each mode.
std::size_t FrameSize(protocol::DisplayMode mode);

}  // namespace md::sim
