// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/meter_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace md::sim {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kSqrt2 = 1.41421356237309504880;
constexpr std::uint8_t kVacByte = 1;
constexpr std::uint8_t kVdcByte = 2;
constexpr std::uint8_t kDcAcVoltsByte = 21;
constexpr std::int64_t kClockStartS = 10LL * 3600;  // 10:00:00 on the first day

constexpr std::array kVdcModes{protocol::DisplayMode::Basic, protocol::DisplayMode::MaxMinAvg,
                               protocol::DisplayMode::Relative};
constexpr std::array kVacModes{protocol::DisplayMode::Basic, protocol::DisplayMode::MaxMinAvg,
                               protocol::DisplayMode::Peak, protocol::DisplayMode::AcDual};
constexpr std::array kDcAcModes{protocol::DisplayMode::DcAc};
constexpr std::array kFrequencyModes{protocol::DisplayMode::Frequency};

std::int64_t WholeSeconds(std::int64_t elapsed_ms) {
    return elapsed_ms / 1000;
}

// A duration in seconds as the hours, minutes and seconds of a time stamp.
MeterTime DurationOf(std::int64_t seconds) {
    return MeterTime{static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                     static_cast<int>(seconds % 60)};
}

MeterClock ClockAtSecond(std::int64_t elapsed_s) {
    const std::int64_t seconds = kClockStartS + elapsed_s;
    MeterClock clock{25, 6, 1, {}};
    clock.day += static_cast<int>(seconds / 86400 % 30);
    clock.time = DurationOf(seconds % 86400);
    return clock;
}

}  // namespace

std::span<const protocol::DisplayMode> ModesOf(MeterFunction function) {
    switch (function) {
        case MeterFunction::Vdc:
            return kVdcModes;
        case MeterFunction::Vac:
            return kVacModes;
        case MeterFunction::DcAcVolts:
            return kDcAcModes;
        case MeterFunction::Frequency:
            return kFrequencyModes;
    }
    return kVdcModes;
}

MeterFunction DefaultFunction(protocol::DisplayMode mode) {
    switch (mode) {
        case protocol::DisplayMode::Peak:
        case protocol::DisplayMode::AcDual:
            return MeterFunction::Vac;
        case protocol::DisplayMode::DcAc:
            return MeterFunction::DcAcVolts;
        case protocol::DisplayMode::Frequency:
            return MeterFunction::Frequency;
        default:
            return MeterFunction::Vdc;
    }
}

MeterClock MeterModel::clockAt(std::int64_t elapsed_ms) {
    return ClockAtSecond(WholeSeconds(elapsed_ms));
}

void MeterModel::Statistics::add(float high, float low, float value, std::int64_t now_s) {
    if (count == 0 || high > maximum) {
        maximum = high;
        maximum_s = now_s;
    }
    if (count == 0 || low < minimum) {
        minimum = low;
        minimum_s = now_s;
    }
    sum += value;
    ++count;
}

float MeterModel::drift(double elapsed_s, double centre, double swing, double noise) {
    return static_cast<float>(centre + swing * std::sin(kTwoPi * elapsed_s / 20.0) +
                              noise * random_.normal());
}

FrameContent MeterModel::screen(MeterFunction function, protocol::DisplayMode mode,
                                std::int64_t elapsed_ms) {
    if (!has_setting_ || function != function_ || mode != mode_) {
        has_setting_ = true;
        function_ = function;
        mode_ = mode;
        statistics_ = Statistics{WholeSeconds(elapsed_ms)};
        reference_.reset();
    }
    const double t = static_cast<double>(elapsed_ms) / 1000.0;
    FrameContent c;
    c.clock = clockAt(elapsed_ms);
    c.clock_format = 0x01;  // 24-hour clock, day before month

    switch (function) {
        case MeterFunction::Vdc:
            c.function = kVdcByte;
            c.unit = "VDC";
            c.ol_value = 6.0f;
            c.decimals_byte = 2;  // three decimals on the 6 V range
            c.value = drift(t, 5.0, 0.3, 0.004);
            break;
        case MeterFunction::Vac:
            c.function = kVacByte;
            c.unit = "VAC";
            c.ol_value = 600.0f;
            c.decimals_byte = 3;  // two decimals on the 600 V range
            c.value = drift(t, 230.0, 2.0, 0.3);
            break;
        case MeterFunction::DcAcVolts:
            c.function = kDcAcVoltsByte;
            c.unit = "V";
            c.ol_value = 6.0f;
            c.dcac_first = drift(t, 5.0, 0.3, 0.004);
            c.dcac_second = std::max(0.0f, drift(t, 0.25, 0.05, 0.002));
            c.value = std::hypot(c.dcac_first, c.dcac_second);
            // Mostly separate DC and AC readings, now and then the combined one.
            c.dcac_kind = (dcac_frames_++ % 10 < 7) ? 3 : 2;
            break;
        case MeterFunction::Frequency:
            c.value = drift(t, 1000.0, 5.0, 0.5);
            c.duty_fraction = drift(t, 0.5, 0.01, 0.001);
            break;
    }

    switch (mode) {
        case protocol::DisplayMode::MaxMinAvg:
        case protocol::DisplayMode::Peak:
            fillStatistics(c, mode, elapsed_ms);
            break;
        case protocol::DisplayMode::Relative:
            // The reference is the reading at the moment REL was pressed.
            if (!reference_) {
                reference_ = c.value;
            }
            c.rel_reference = *reference_;
            c.rel_value = c.value - c.rel_reference;
            break;
        case protocol::DisplayMode::AcDual:
            c.decimals_byte = 4;  // one decimal beside the frequency
            c.second_value = drift(t, 50.0, 0.05, 0.01);
            c.second_unit = "HZ";
            break;
        default:
            break;
    }
    return c;
}

void MeterModel::fillStatistics(FrameContent& c, protocol::DisplayMode mode,
                                std::int64_t elapsed_ms) {
    const std::int64_t now_s = WholeSeconds(elapsed_ms);
    if (mode == protocol::DisplayMode::Peak) {
        // The instantaneous peaks of a sine of this RMS value, each a little
        // off from the other as on a real waveform.
        const double peak = c.value * kSqrt2;
        const auto positive = static_cast<float>(peak * (1.0 + 0.002 * random_.normal()));
        const auto negative = static_cast<float>(-peak * (1.0 + 0.002 * random_.normal()));
        statistics_.add(positive, negative, c.value, now_s);
    } else {
        statistics_.add(c.value, c.value, c.value, now_s);
    }
    const Statistics& s = statistics_;
    // The frame's clock is the moment the statistics started; the third time
    // stamp is the time since then, so start plus elapsed is now.
    c.clock = ClockAtSecond(s.start_s);
    c.subs[0] = {s.maximum, c.unit, c.decimals_byte, DurationOf(s.maximum_s - s.start_s)};
    c.subs[1] = {s.minimum, c.unit, c.decimals_byte, DurationOf(s.minimum_s - s.start_s)};
    c.subs[2] = {static_cast<float>(s.sum / s.count), c.unit, c.decimals_byte,
                 DurationOf(now_s - s.start_s)};
}

}  // namespace md::sim
