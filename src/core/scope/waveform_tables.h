// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace md::scope {

// One row of the time-base table (index = payload byte 1). Every time base has
// 25 samples per division over 12 divisions. The period value P x d is in
// 1/divisor of the period text's unit; the frequency K / (F x d) is in the unit
// of its text (d = period length in samples).
struct TimeBaseRow {
    const char* time_base_label;    // "50mS/div"
    const char* sample_rate_label;  // "500Sps"
    int period_factor;              // P (kPeriodFactor)
    int frequency_factor;           // F (kFrequencyFactor)
    double frequency_numerator;     // K: 100000, 10000 or 1000
    const char* frequency_format;   // "%.2f Hz"
    const char* period_format;      // "%.2f mS"
    double period_divisor;          // turns P x d into the unit of period_format
    double meter_frequency_factor;  // scales the meter's frequency count
};

// Indexes 0..18; index 0 is an empty label with factors 0 and the first row's formats.
inline constexpr int kTimeBaseCount = 19;
// Indexes 0..11; index 0 is an empty label with the value 0.
inline constexpr int kVerticalScaleCount = 12;

// The row for a time-base index, or nothing outside 0..18.
const TimeBaseRow* TimeBaseAt(int index);

struct VerticalScaleRow {
    const char* label;            // kVoltsPerDivLabels: "1.00 V/div"
    double volts_per_div;         // kVoltsPerDiv, in the unit below
    double meter_vpp_resolution;  // kMeterVppResolution
};

// The row for a vertical-scale index, or nothing outside 0..11.
const VerticalScaleRow* VerticalScaleAt(int index);

// Vertical indexes 9..11 are millivolt ranges; 1..8 (and 0) volt ranges.
inline bool IsMillivoltScale(int index) {
    return index >= 9;
}

// Nanoseconds per division, for the period cursors; nothing outside 0..18.
std::optional<double> NanosecondsPerDivision(int time_base);

// Frequency step of one spectrum bin. The export and the printed table use one
// table, the graph's point readout another that differs at indexes 17 and 18.
std::optional<int> ExportBinFactor(int time_base);
std::optional<int> ReadoutBinFactor(int time_base);

}  // namespace md::scope
