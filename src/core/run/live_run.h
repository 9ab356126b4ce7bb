// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/recording_set.h"
#include "core/run/run.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace md::run {

// The run that live recording makes: from begin() to end(), every live
// recording the set opens (the first, each continuation of a full one, each
// one a change of function or a reconnect starts) adds its points to one
// Run as they are recorded. Observe a RecordingSet with it.
class LiveRun : public recordings::RecordingsObserver {
  public:
    // A new run starts: the live recordings opened from now on belong to it.
    void begin();
    // The run ends; it keeps its points until the next begin().
    void end();
    bool following() const { return following_; }

    const Run& run() const { return run_; }
    // Points left out because their unit would be one more than a run shows.
    std::size_t refusedPoints() const { return refused_points_; }

    // Called after each point the run takes (the view grows).
    std::function<void()> grew;

    void onRecordingOpened(const recordings::Recording& recording) override;
    void onTitleChanged(const recordings::Recording& recording) override;
    void onPointRecorded(const recordings::Recording& recording, int list,
                         const recordings::CObData& point) override;

  private:
    Run run_;
    // The run's sources of each recording (more than one when two live
    // recordings take the readings in turn).
    std::map<recordings::RecordingId, std::vector<std::size_t>> sources_;
    std::optional<recordings::RecordingId> appending_;
    std::size_t refused_points_ = 0;
    bool following_ = false;
};

}  // namespace md::run
