// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/record_saving.h"
#include "core/events/engine_event.h"
#include "core/recordings/meter_recorder.h"

#include <cstdint>
#include <functional>

namespace md::cli {

// What `record` does with each event of the meter's link: decoded frames and
// recording states go to the meter's recorder (which holds the recording
// rules the desktop program follows too), Real Time Start follows once the
// meter's data arrives, and each recording that stopped growing is saved at
// once. Says each start and each stop the meter caused as a JSON line.
class RecordFeed {
  public:
    // `flags` are the link's; `on_started` runs once, when recording starts.
    RecordFeed(recordings::MeterRecorder& recorder, RecordSaving& saving,
               const recordings::LinkFlags& flags, std::function<void()> on_started);

    void onEvent(const events::EngineEvent& event);

    bool started() const { return started_; }
    std::uint64_t liveReadings() const { return live_readings_; }

  private:
    recordings::MeterRecorder& recorder_;
    RecordSaving& saving_;
    const recordings::LinkFlags& flags_;
    std::function<void()> on_started_;
    bool started_ = false;
    std::uint64_t live_readings_ = 0;
};

}  // namespace md::cli
