// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope/waveform_record.h"

#include <optional>
#include <string>

namespace md::scope {

// Vp-p text after the maximum or minimum cursor moved: "%.2f %s" of
// (maximum - minimum, unit).
std::string VppTextAfterCursorMove(const WaveformInfo& info);

struct PeriodTexts {
    std::string period_text;
    std::string frequency_text;
};

// Period and frequency texts from the period cursors: the period in
// nanoseconds is ns-per-division x (end - start) / 25, the frequency 1000 /
// period in MHz, both rescaled to mS/Hz or uS/KHz when the period is long.
// Nothing for a time base outside the table (the texts stay as they were).
std::optional<PeriodTexts> PeriodCursorTexts(int time_base, double period_start, double period_end);

// The right-button readout of point `index` with value `value`: amplitude in
// the waveform view, factor and bin frequency in an FFT capture's spectrum view.
std::string ReadoutText(const WaveformInfo& info, bool spectrum_view, int index, double value);

// Frequency of spectrum bin `bin` for the export and the printed table, as a
// number text and a unit text ("50", "Hz"; "2.000", "MHz"). Nothing for a time
// base outside the table.
struct BinFrequency {
    std::string value;
    std::string unit;
};
std::optional<BinFrequency> ExportBinFrequency(int time_base, int bin);

}  // namespace md::scope
