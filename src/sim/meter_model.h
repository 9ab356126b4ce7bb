#pragma once

// Plausible screens of a meter measuring slowly drifting signals: a 5 V DC
// source, the 230 V mains, a 1 kHz square wave. Values follow a slow sine plus
// seeded noise; the meter's clock runs from a fixed start so that one seed
// always gives the same frames.

#include "sim/frame_encoders.h"
#include "sim/sim_random.h"

#include <cstdint>

namespace md::sim {

class MeterModel {
  public:
    explicit MeterModel(SimRandom& random) : random_(random) {}

    // The screen of `mode` at `elapsed_ms` after the meter started.
    FrameContent screen(DisplayMode mode, std::int64_t elapsed_ms);

    // The meter's clock at `elapsed_ms` (starts 2025-06-01 10:00:00).
    static MeterClock clockAt(std::int64_t elapsed_ms);

  private:
    float drift(double elapsed_s, double centre, double swing, double noise);
    void trackStatistics(float value, const MeterTime& time);

    SimRandom& random_;
    // Statistics of the MaxMinAvg and Peak screens since the meter started.
    float max_ = 0;
    float min_ = 0;
    double sum_ = 0;
    int count_ = 0;
    MeterTime max_time_;
    MeterTime min_time_;
    int dcac_frames_ = 0;
};

}  // namespace md::sim
