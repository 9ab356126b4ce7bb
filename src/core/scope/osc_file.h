// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope/waveform_record.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace md::scope {

// A ".osc" image that cannot be read: the message says what is wrong and where.
struct OscFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A ".osc" file holds one capture as an object-archive stream, little-endian,
// no padding: int32 0, coupling, date_order, date_b, trigger_level*8 +
// capture_type, f64 frequency, f64 period, reserved_int, f64 reserved_real,
// f64 minimum, f64 maximum, hour, minute, date_a, page, second, speed,
// time_base, the texts reserved_text, frequency_text, period_text, rate_label,
// volts_per_div_label, vpp_text, then trigger_edge, f64 volts_per_div,
// f64 period_start, f64 period_end, f64 vpp, year, text unit, u8 has_data,
// slot, 300 f32 samples, 120 f32 spectrum values. Integers without a type are
// int32. A text is FF, u16 FFFE, the length in UTF-16 code units (u8 below
// 255, else FF + u16 below 65534, else FF FFFF + u32) and the UTF-16LE units.
std::string WriteOsc(const WaveformRecord& record);

// The largest ".osc" file read: a capture takes about 2 kB, its texts a few
// bytes each; anything far larger is no capture and is refused unread.
inline constexpr std::size_t kLargestOscBytes = std::size_t{1} << 20;

// Reads an image in the layout above. The trigger level comes back by an
// arithmetic shift right by 3 and the capture type from the low three bits.
// Throws OscFormatError on a short, damaged or over-long image; never
// allocates for a length the remaining bytes cannot hold.
WaveformRecord ReadOsc(std::string_view bytes);

// The name "Save Current Osc" proposes: "%d-%d-%d %d-%d-%d.osc" of the local
// date and time, without leading zeros.
std::string DefaultOscFileName(int year, int month, int day, int hour, int minute, int second);

}  // namespace md::scope
