// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/record_output.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/recording_set.h"

#include <cstddef>
#include <map>
#include <string>

namespace md::cli {

// Saves the recordings of a `record` run and lets them go: each one as soon
// as it can no longer grow (it reached its point limit, or a change of
// function ended it), so that a run of any length holds one recording per
// function in memory; the rest at the end. A saved recording is closed, which
// removes its journal.
class RecordSaving {
  public:
    // `journals` may be null (a run without journals).
    RecordSaving(recordings::RecordingSet& set, recordings::JournalKeeper* journals,
                 RecordOutput& output);

    // Saves the recordings that stopped receiving. Never from inside a
    // call of the set's observers, which must not close recordings. A file
    // that cannot be written is reported and tried again at the end.
    void saveFinished();

    // Stops recording and saves every recording with points. Throws Failure
    // when one could not be saved, saying for each exactly what its journal
    // holds and what is lost.
    void saveAll();

    std::size_t pointsRecorded() const;

  private:
    // A failure is reported at once unless `last_try` (the caller reports it).
    bool save(const recordings::Recording& recording, bool last_try);

    recordings::RecordingSet& set_;
    recordings::JournalKeeper* journals_;
    RecordOutput& output_;
    std::size_t points_saved_ = 0;  // in recordings saved and closed
    // The recordings whose save failed, with the reason: tried again at the end.
    std::map<recordings::RecordingId, std::string> unsaved_;
};

}  // namespace md::cli
