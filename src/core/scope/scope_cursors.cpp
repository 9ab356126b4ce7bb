// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/scope_cursors.h"

#include "core/base/format_text.h"
#include "core/scope/waveform_tables.h"

namespace md::scope {

namespace {

constexpr double kSamplesPerDivision = 25.0;

}  // namespace

std::string VppTextAfterCursorMove(const WaveformInfo& info) {
    return base::FormatText("%.2f %s", info.maximum - info.minimum, info.unit.c_str());
}

std::optional<PeriodTexts> PeriodCursorTexts(int time_base, double period_start,
                                             double period_end) {
    const std::optional<double> per_division = NanosecondsPerDivision(time_base);
    if (!per_division) {
        return std::nullopt;
    }
    float period =
        static_cast<float>(*per_division * (period_end - period_start) / kSamplesPerDivision);
    float frequency = 1000.0f / period;
    const char* period_unit = "nS";
    const char* frequency_unit = "MHz";
    if (period > 1e6f) {
        period /= 1e6f;
        frequency *= 1e6f;
        period_unit = "mS";
        frequency_unit = "Hz";
    } else if (period > 1e3f) {
        period /= 1e3f;
        frequency *= 1e3f;
        period_unit = "uS";
        frequency_unit = "KHz";
    }
    return PeriodTexts{base::FormatText("%.3f %s", static_cast<double>(period), period_unit),
                       base::FormatText("%.3f %s", static_cast<double>(frequency), frequency_unit)};
}

std::string ReadoutText(const WaveformInfo& info, bool spectrum_view, int index, double value) {
    if (info.capture_type != static_cast<int>(CaptureType::Fft) || !spectrum_view) {
        return base::FormatText("NO.:%d  Amplitude:%.2f  ", index, value);
    }
    std::string frequency;
    const int t = info.time_base;
    if (const std::optional<int> factor = ReadoutBinFactor(t)) {
        const double f = static_cast<double>(index) * *factor;
        if (t <= 2) {
            frequency = base::FormatText("Freq:%.0fHz", f);
        } else if (t <= 7) {
            frequency = base::FormatText("Freq:%.2fKHz", f / 100);
        } else if (t <= 12) {
            frequency = base::FormatText("Freq:%.1fKHz", f / 10);
        } else {
            frequency = base::FormatText("Freq:%.3fMHz", f / 1000);
        }
    }
    return base::FormatText("NO.:%d  Factor:%.2f %s", index, value * 10, frequency.c_str());
}

std::optional<BinFrequency> ExportBinFrequency(int time_base, int bin) {
    const std::optional<int> factor = ExportBinFactor(time_base);
    if (!factor) {
        return std::nullopt;
    }
    const double f = static_cast<double>(bin) * *factor;
    if (time_base <= 2) {
        return BinFrequency{base::FormatText("%.0f", f), "Hz"};
    }
    if (time_base <= 7) {
        return BinFrequency{base::FormatText("%.2f", f / 100), "KHz"};
    }
    if (time_base <= 12) {
        return BinFrequency{base::FormatText("%.1f", f / 10), "KHz"};
    }
    return BinFrequency{base::FormatText("%.3f", f / 1000), "MHz"};
}

}  // namespace md::scope
