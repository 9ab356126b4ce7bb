// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plausible screens of a meter measuring slowly drifting signals: a 5 V DC
// source, the 230 V mains, a 1 kHz square wave. Values follow a slow sine plus
// seeded noise; the meter's clock runs from a fixed start so that one seed
// always gives the same frames.

#include "sim/frame_encoders.h"
#include "sim/sim_random.h"

#include <cstdint>
#include <optional>
#include <span>

namespace md::sim {

// Where the meter's rotary switch stands, and so what it measures.
enum class MeterFunction {
    Vdc,        // the 5 V source
    Vac,        // the mains
    DcAcVolts,  // the 5 V source with a little ripple, DC and AC parts apart
    Frequency,  // the 1 kHz square wave
};

// The display modes the meter offers on `function`, in the order its keys reach them.
std::span<const protocol::DisplayMode> ModesOf(MeterFunction function);
// The function a meter held in one display mode measures (meterdesk-sim --mode).
MeterFunction DefaultFunction(protocol::DisplayMode mode);

class MeterModel {
  public:
    explicit MeterModel(SimRandom& random) : random_(random) {}

    // The screen of `mode` on `function` at `elapsed_ms` after the meter
    // started. As on the meter, the MaxMinAvg and Peak statistics start afresh
    // whenever the function or the mode changes, and cover exactly the values
    // of the screens given since.
    FrameContent screen(MeterFunction function, protocol::DisplayMode mode,
                        std::int64_t elapsed_ms);
    FrameContent screen(protocol::DisplayMode mode, std::int64_t elapsed_ms) {
        return screen(DefaultFunction(mode), mode, elapsed_ms);
    }

    // The meter's clock at `elapsed_ms` (starts 2025-06-01 10:00:00).
    static MeterClock clockAt(std::int64_t elapsed_ms);

  private:
    // The statistics the meter keeps from the moment MaxMinAvg or Peak is
    // chosen. Times are whole seconds of the meter's clock.
    struct Statistics {
        std::int64_t start_s = 0;
        int count = 0;
        float maximum = 0;
        float minimum = 0;
        double sum = 0;
        std::int64_t maximum_s = 0;
        std::int64_t minimum_s = 0;

        void add(float high, float low, float value, std::int64_t now_s);
    };

    float drift(double elapsed_s, double centre, double swing, double noise);
    void fillStatistics(FrameContent& c, protocol::DisplayMode mode, std::int64_t elapsed_ms);

    SimRandom& random_;
    bool has_setting_ = false;
    MeterFunction function_ = MeterFunction::Vdc;
    protocol::DisplayMode mode_ = protocol::DisplayMode::Basic;
    Statistics statistics_;
    std::optional<float> reference_;  // Relative: the reading when REL was pressed
    int dcac_frames_ = 0;
};

}  // namespace md::sim
