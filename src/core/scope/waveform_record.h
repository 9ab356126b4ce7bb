// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace md::scope {

// Payload byte 0 of a waveform frame.
enum class CaptureType : int {
    None = 0,    // "No store"
    Hold = 1,    // "HOLD"
    Rec = 2,     // "REC"
    Fft = 3,     // "FFT"
    Single = 4,  // "Single"
};

inline constexpr int kSampleCount = 300;
inline constexpr int kSpectrumCount = 120;
// Slot 0 is the live capture, 1..10 the meter's waveform memories.
inline constexpr int kSlotCount = 11;
inline constexpr int kLastMemorySlot = 10;

// The header of one capture, fields in the order the ".osc" file and the
// oscilloscope graph know them.
struct WaveformInfo {
    std::int32_t capture_type = 0;
    std::string rate_label;
    std::int32_t time_base = 0;
    double volts_per_div = 0.0;
    std::string volts_per_div_label;
    double vpp = 0.0;
    std::string vpp_text;
    std::int32_t reserved_int = 0;
    std::int32_t speed = 0;
    std::int32_t page = 0;
    std::int32_t coupling = 0;
    std::int32_t trigger_edge = 0;
    double maximum = 0.0;
    double minimum = 0.0;
    double period_start = 0.0;
    double period_end = 0.0;
    std::string unit;
    double period = 0.0;
    std::string period_text;
    double frequency = 0.0;  // -1: the meter reported no frequency
    std::string frequency_text;
    double reserved_real = 0.0;
    std::string reserved_text;
    std::int32_t year = 0;
    std::int32_t date_a = 0;
    std::int32_t date_b = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t date_order = 0;
    std::int32_t trigger_level = 0;  // thousandths of the scale's unit

    bool operator==(const WaveformInfo&) const = default;
};

// One oscilloscope capture.
struct WaveformRecord {
    std::int32_t slot = 0;
    bool has_data = false;
    std::array<float, kSampleCount> samples{};     // in the unit of the vertical scale
    std::array<float, kSpectrumCount> spectrum{};  // the raw spectrum bytes as numbers
    WaveformInfo info;

    bool operator==(const WaveformRecord&) const = default;
};

// The eleven records the main window keeps for its whole life, indexed by slot.
// All start empty; a record takes its slot number from its first frame.
struct WaveformStore {
    std::array<WaveformRecord, kSlotCount> records{};

    WaveformRecord& operator[](int slot) { return records.at(static_cast<std::size_t>(slot)); }
    const WaveformRecord& operator[](int slot) const {
        return records.at(static_cast<std::size_t>(slot));
    }
    bool operator==(const WaveformStore&) const = default;
};

}  // namespace md::scope
