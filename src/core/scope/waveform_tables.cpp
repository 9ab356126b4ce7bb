// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/waveform_tables.h"

#include <array>

namespace md::scope {

namespace {

// Formats and numerators change by ranges of indexes: 0..3, 4..6, 7..9, 10..11,
// 12, 13..14, 15, 16..17, 18.
constexpr std::array<TimeBaseRow, kTimeBaseCount> kTimeBases{{
    {"", "", 0, 0, 100000, "%.2f Hz", "%.2f mS", 100, 0.01},
    {"50mS/div", "500Sps", 200, 200, 100000, "%.2f Hz", "%.2f mS", 100, 0.01},
    {"20mS/div", "1KSa/s", 80, 80, 100000, "%.2f Hz", "%.2f mS", 100, 0.01},
    {"10mS/div", "2KSa/s", 40, 40, 100000, "%.2f Hz", "%.2f mS", 100, 0.01},
    {"5mS/div", "5KSa/s", 200, 20, 100000, "%.2f Hz", "%.3f mS", 1000, 0.01},
    {"2mS/div", "10KSa/s", 80, 8, 100000, "%.2f Hz", "%.3f mS", 1000, 0.01},
    {"1mS/div", "20KSa/s", 40, 4, 100000, "%.2f Hz", "%.3f mS", 1000, 0.01},
    {"0.5mS/div", "50KSa/s", 200, 200, 10000, "%.3f KHz", "%.1f uS", 10, 0.001},
    {"200uS/div", "100KSa/s", 80, 80, 10000, "%.3f KHz", "%.1f uS", 10, 0.001},
    {"100uS/div", "200KSa/s", 40, 40, 10000, "%.3f KHz", "%.1f uS", 10, 0.001},
    {"50uS/div", "500KSa/s", 200, 20, 10000, "%.3f KHz", "%.2f uS", 100, 0.001},
    {"20uS/div", "1MSa/s", 80, 8, 10000, "%.3f KHz", "%.2f uS", 100, 0.001},
    {"10uS/div", "2MSa/s", 400, 4, 10000, "%.3f KHz", "%.3f uS", 1000, 0.001},
    {"5uS/div", "5MSa/s", 200, 20, 100000, "%.2f KHz", "%.3f uS", 1000, 0.01},
    {"2uS/div", "10MSa/s", 80, 8, 100000, "%.2f KHz", "%.3f uS", 1000, 0.01},
    {"1uS/div", "20MSa/s", 400, 40, 1000, "%.4f MHz", "%.1f nS", 10, 0.0001},
    {"0.5uS/div", "50MSa/s", 200, 200, 10000, "%.3f MHz", "%.1f nS", 10, 0.001},
    {"250nS/div", "100MSa/s", 100, 100, 10000, "%.3f MHz", "%.1f nS", 10, 0.001},
    {"125nS/div", "200MSa/s", 50, 50, 10000, "%.3f MHz", "%.1f nS", 10, 0.001},
}};

constexpr std::array<VerticalScaleRow, kVerticalScaleCount> kVerticalScales{{
    {"", 0, 0},
    {"200 V/div", 200, 1},
    {"100 V/div", 100, 0.1},
    {"20.00 V/div", 20, 0.1},
    {"10.00 V/div", 10, 0.1},
    {"5.00 V/div", 5, 0.01},
    {"2.00 V/div", 2, 0.01},
    {"1.00 V/div", 1, 0.01},
    {"0.50 V/div", 0.5, 0.01},
    {"200.0 mV/div", 200, 1},
    {"100.0 mV/div", 100, 1},
    {"50.00 mV/div", 50, 1},
}};

constexpr std::array<double, kTimeBaseCount> kNanosecondsPerDivision{
    0, 5e7, 2e7, 1e7, 5e6, 2e6, 1e6, 5e5, 2e5, 1e5, 5e4, 2e4, 1e4, 5000, 2000, 1000, 500, 250, 125};

constexpr std::array<int, kTimeBaseCount> kExportBinFactor{
    0, 2, 5, 10, 20, 50, 100, 200, 5, 10, 20, 50, 100, 20, 50, 100, 200, 200, 200};
constexpr std::array<int, kTimeBaseCount> kReadoutBinFactor{
    0, 2, 5, 10, 20, 50, 100, 200, 5, 10, 20, 50, 100, 20, 50, 100, 200, 400, 800};

template <typename Table>
auto Lookup(const Table& table, int index) -> std::optional<typename Table::value_type> {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

const TimeBaseRow* TimeBaseAt(int index) {
    if (index < 0 || index >= kTimeBaseCount) {
        return nullptr;
    }
    return &kTimeBases[static_cast<std::size_t>(index)];
}

const VerticalScaleRow* VerticalScaleAt(int index) {
    if (index < 0 || index >= kVerticalScaleCount) {
        return nullptr;
    }
    return &kVerticalScales[static_cast<std::size_t>(index)];
}

std::optional<double> NanosecondsPerDivision(int time_base) {
    return Lookup(kNanosecondsPerDivision, time_base);
}

std::optional<int> ExportBinFactor(int time_base) {
    return Lookup(kExportBinFactor, time_base);
}

std::optional<int> ReadoutBinFactor(int time_base) {
    return Lookup(kReadoutBinFactor, time_base);
}

}  // namespace md::scope
