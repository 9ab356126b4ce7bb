// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/meter_events.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/recording_set.h"

namespace md::recordings {

// The recordings of one meter and every rule of recording that does not
// depend on windows, the same for the desktop program and
// `meterdesk-cli record`: the decoded frames go to the recording set, each
// recording is journaled until it is saved, and the meter's recording state
// decides when live recording stops.
class MeterRecorder {
  public:
    // Journals go to `journal_files` unless `journaled` is false; a journal
    // that falls behind or catches up is told to `on_journal_notice`.
    MeterRecorder(LinkFlags& flags, JournalStore& journal_files,
                  JournalKeeper::NoticeHandler on_journal_notice, bool journaled = true);
    MeterRecorder(const MeterRecorder&) = delete;
    MeterRecorder& operator=(const MeterRecorder&) = delete;

    RecordingSet& set() { return set_; }
    const RecordingSet& set() const { return set_; }
    JournalKeeper& journals() { return journals_; }
    // Null for a recorder without journals.
    JournalKeeper* journalsInUse() { return journaled_ ? &journals_ : nullptr; }

    // `recording` as the link last announced it.
    bool recording() const { return flags_.recording(); }
    // A decoded frame of the meter's.
    void apply(const protocol::ReadingEvent& event) { set_.apply(event); }
    // The engine changed its recording state. A logger group the meter
    // sends ends live recording, as the meter's own recording ends with it;
    // not while a Start is unanswered (the meter's answer to it may follow).
    // True when this ended live recording.
    bool onRecordingState(const protocol::RecordingStateEvent& state);

  private:
    LinkFlags& flags_;
    RecordingSet set_;
    JournalKeeper journals_;
    bool journaled_;
};

}  // namespace md::recordings
