// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/waveform_decoder.h"

#include "core/base/format_text.h"
#include "core/base/hex_text.h"
#include "core/scope/waveform_tables.h"

#include <cmath>

namespace md::scope {

namespace {

constexpr std::string_view kMarker = "e0e0";
// The code of the zero line.
constexpr int kZeroCode = 135;
// The graph's sample positions are the meter's minus this.
constexpr int kPeriodPositionOffset = 8;
constexpr float kSpectrumFirstBinLimit = 15.0f;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A base-16 conversion of a two-character text: leading white space and a sign
// are taken, then digits up to the first other character. The result is kept
// as the unsigned byte the payload holds.
std::uint8_t ConvertPair(std::string_view pair) {
    std::size_t i = 0;
    while (i < pair.size() && IsSpace(pair[i]))
        ++i;
    bool negative = false;
    if (i < pair.size() && (pair[i] == '+' || pair[i] == '-')) {
        negative = pair[i] == '-';
        ++i;
    }
    int value = 0;
    for (; i < pair.size() && base::HexDigitValue(pair[i]) >= 0; ++i) {
        value = value * 16 + base::HexDigitValue(pair[i]);
    }
    return static_cast<std::uint8_t>(negative ? -value : value);
}

int Word(const WaveformPayload& p, std::size_t offset) {
    return p[offset] * 256 + p[offset + 1];
}

void DecodeScales(const WaveformPayload& p, WaveformInfo& info) {
    info.capture_type = p[0];
    info.time_base = p[1];
    if (const TimeBaseRow* row = TimeBaseAt(p[1])) {
        info.rate_label = p[50] != 0 ? row->sample_rate_label : row->time_base_label;
    }
    // A vertical index outside the table keeps the previous label but has no
    // scale: the capture's levels read 0 rather than a stale range's volts.
    const VerticalScaleRow* scale = VerticalScaleAt(p[2]);
    if (scale != nullptr) {
        info.volts_per_div_label = scale->label;
    }
    info.volts_per_div = scale != nullptr ? scale->volts_per_div : 0.0;
    info.coupling = p[10];
    info.speed = p[11];
    info.page = p[18];
    info.trigger_edge = p[19];
    info.year = p[40] * 100 + p[41];
    info.date_a = p[42];
    info.date_b = p[43];
    info.hour = p[44];
    info.minute = p[45];
    info.second = p[46];
    info.date_order = p[47];
}

void DecodeLevels(const WaveformPayload& p, WaveformRecord& record) {
    WaveformInfo& info = record.info;
    const int v = p[2];
    const double count_scale = info.volts_per_div / 25.0;
    info.vpp = (p[7] - p[8]) * count_scale;
    if (info.capture_type == static_cast<int>(CaptureType::Fft)) {
        const VerticalScaleRow* scale = VerticalScaleAt(v);
        info.vpp = Word(p, 12) * (scale != nullptr ? scale->meter_vpp_resolution : 0.0);
    }
    if (v <= 4) {
        info.vpp_text = base::FormatText("%.1f V", info.vpp);
    } else if (v <= 8) {
        info.vpp_text = base::FormatText("%.2f V", info.vpp);
    } else if (v <= 11) {
        info.vpp_text = base::FormatText("%.0f mV", info.vpp);
    }
    info.unit = v <= 8 ? "V" : v <= 11 ? "mV" : "";

    record.has_data = true;
    for (std::size_t i = 0; i < record.samples.size(); ++i) {
        record.samples[i] = static_cast<float>((p[80 + i] - kZeroCode) * count_scale);
    }
    info.trigger_level = static_cast<std::int32_t>((p[36] - kZeroCode) * count_scale * 1000.0);
    info.maximum = (p[7] - kZeroCode) * count_scale;
    info.minimum = (p[8] - kZeroCode) * count_scale;
}

void DecodePeriod(const WaveformPayload& p, WaveformInfo& info) {
    const int start = Word(p, 30);
    const int end = Word(p, 32);
    const int d = end - start;
    const bool fft = info.capture_type == static_cast<int>(CaptureType::Fft);
    const int range = p[35];

    if (const TimeBaseRow* row = TimeBaseAt(p[1])) {
        // d = 0 (or F = 0) gives an infinite frequency, printed as "inf".
        info.frequency = row->frequency_numerator / static_cast<double>(row->frequency_factor * d);
        info.period = static_cast<double>(row->period_factor * d);  // an exact integer product
        const bool meter_measured = fft && (p[1] <= 15 ? range == 1 : true);
        if (meter_measured) {
            info.frequency = Word(p, 14) * row->meter_frequency_factor;
            info.period = Word(p, 16);
        }
        info.frequency_text = base::FormatText(row->frequency_format, info.frequency);
        info.period_text = base::FormatText(row->period_format, info.period / row->period_divisor);
    }

    if (fft && (range == 0 || range == 2 || range == 3)) {
        if (range == 2) {
            info.frequency = Word(p, 14) * 0.1;
            info.frequency_text = base::FormatText("%.1f KHz", info.frequency);
        } else if (range == 3) {
            info.frequency = Word(p, 14) * 0.001;
            info.frequency_text = base::FormatText("%.3f MHz", info.frequency);
        } else {
            info.frequency = -1.0;
            info.frequency_text = base::FormatText("%.1f MHz", info.frequency);
        }
        info.period = Word(p, 16);
        info.period_text = base::FormatText("%.1f nS", info.period / 10.0);
    }

    info.period_start = start - kPeriodPositionOffset;
    info.period_end = end - kPeriodPositionOffset;
}

void DecodeSpectrum(const WaveformPayload& p, WaveformRecord& record) {
    record.has_data = true;
    for (std::size_t i = 0; i < record.spectrum.size(); ++i) {
        record.spectrum[i] = static_cast<float>(p[390 + i]);
    }
    if (record.spectrum[0] > kSpectrumFirstBinLimit) {
        record.spectrum[0] = kSpectrumFirstBinLimit;
    }
}

}  // namespace

std::optional<WaveformPayload> DecodeWaveformPayload(std::string_view frame_text) {
    if (frame_text.size() < kWaveformFrameTextLength || !frame_text.starts_with(kMarker)) {
        return std::nullopt;
    }
    WaveformPayload payload{};
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = ConvertPair(frame_text.substr(kMarker.size() + 2 * i, 2));
    }
    return payload;
}

WaveformDecodeResult DecodeWaveformFrame(WaveformStore& store, std::string_view frame_text) {
    WaveformDecodeResult result;
    const std::optional<WaveformPayload> payload = DecodeWaveformPayload(frame_text);
    if (!payload) {
        result.status = WaveformDecodeResult::Status::Malformed;
        return result;
    }
    const WaveformPayload& p = *payload;
    const int slot = p[52];
    result.slot = slot;
    if (slot > kLastMemorySlot) {
        result.status = WaveformDecodeResult::Status::SlotNumberWrong;
        result.message = kSlotNumberWrongMessage;
        return result;
    }
    WaveformRecord& record = store[slot];
    DecodeScales(p, record.info);
    DecodeLevels(p, record);
    DecodePeriod(p, record.info);
    DecodeSpectrum(p, record);
    record.slot = slot;
    result.status = WaveformDecodeResult::Status::Decoded;
    return result;
}

}  // namespace md::scope
