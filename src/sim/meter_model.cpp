#include "sim/meter_model.h"

#include <algorithm>
#include <cmath>

namespace md::sim {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr std::uint8_t kVac = 1;
constexpr std::uint8_t kVdc = 2;
constexpr std::uint8_t kDcAcVolts = 21;

MeterTime DurationAt(std::int64_t elapsed_ms) {
    const std::int64_t seconds = elapsed_ms / 1000;
    return MeterTime{static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                     static_cast<int>(seconds % 60)};
}

}  // namespace

MeterClock MeterModel::clockAt(std::int64_t elapsed_ms) {
    const std::int64_t seconds = 10 * 3600 + elapsed_ms / 1000;
    MeterClock clock{25, 6, 1, {}};
    clock.day += static_cast<int>(seconds / 86400 % 30);
    clock.time = DurationAt((seconds % 86400) * 1000);
    return clock;
}

float MeterModel::drift(double elapsed_s, double centre, double swing, double noise) {
    return static_cast<float>(centre + swing * std::sin(kTwoPi * elapsed_s / 20.0) +
                              noise * random_.normal());
}

void MeterModel::trackStatistics(float value, const MeterTime& time) {
    if (count_ == 0 || value > max_) {
        max_ = value;
        max_time_ = time;
    }
    if (count_ == 0 || value < min_) {
        min_ = value;
        min_time_ = time;
    }
    sum_ += value;
    ++count_;
}

FrameContent MeterModel::screen(DisplayMode mode, std::int64_t elapsed_ms) {
    const double t = static_cast<double>(elapsed_ms) / 1000.0;
    FrameContent c;
    c.clock = clockAt(elapsed_ms);
    c.clock_format = 0x01;  // 24-hour clock, day before month
    c.function = kVdc;
    c.unit = "VDC";
    c.ol_value = 6.0f;
    c.decimals_byte = 2;  // three decimals on the 6 V range

    switch (mode) {
        case DisplayMode::Basic:
            c.value = drift(t, 5.0, 0.3, 0.004);
            break;
        case DisplayMode::MaxMinAvg:
        case DisplayMode::Peak: {
            const bool peak = mode == DisplayMode::Peak;
            if (peak) {
                c.function = kVac;
                c.unit = "VAC";
                c.ol_value = 600.0f;
                c.decimals_byte = 3;  // two decimals
            }
            c.value = peak ? drift(t, 230.0, 2.0, 0.3) : drift(t, 5.0, 0.3, 0.004);
            trackStatistics(c.value, c.clock.time);
            const float scale = peak ? static_cast<float>(std::sqrt(2.0)) : 1.0f;
            c.subs[0] = {max_ * scale, c.unit, c.decimals_byte, max_time_};
            c.subs[1] = {min_ * (peak ? -scale : 1.0f), c.unit, c.decimals_byte, min_time_};
            c.subs[2] = {static_cast<float>(sum_ / count_), c.unit, c.decimals_byte,
                         DurationAt(elapsed_ms)};
            break;
        }
        case DisplayMode::Relative:
            c.rel_reference = 5.0f;
            c.value = drift(t, 5.0, 0.3, 0.004);
            c.rel_value = c.value - c.rel_reference;
            break;
        case DisplayMode::DcAc: {
            c.function = kDcAcVolts;
            c.unit = "V";
            c.dcac_first = drift(t, 5.0, 0.3, 0.004);
            c.dcac_second = std::max(0.0f, drift(t, 0.25, 0.05, 0.002));
            c.value = std::hypot(c.dcac_first, c.dcac_second);
            // Mostly separate DC and AC readings, now and then the combined one.
            c.dcac_kind = (dcac_frames_++ % 10 < 7) ? 3 : 2;
            break;
        }
        case DisplayMode::AcDual:
            c.unit = "VAC";
            c.value = drift(t, 230.0, 2.0, 0.3);
            c.ol_value = 600.0f;
            c.decimals_byte = 4;  // one decimal
            c.second_value = drift(t, 50.0, 0.05, 0.01);
            c.second_unit = "HZ";
            break;
        case DisplayMode::Frequency:
            c.value = drift(t, 1000.0, 5.0, 0.5);
            c.duty_fraction = drift(t, 0.5, 0.01, 0.001);
            break;
    }
    return c;
}

}  // namespace md::sim
