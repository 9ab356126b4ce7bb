// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/meter_recorder.h"

namespace md::recordings {

MeterRecorder::MeterRecorder(LinkFlags& flags, JournalStore& journal_files,
                             JournalKeeper::NoticeHandler on_journal_notice, bool journaled)
    : flags_(flags),
      set_(flags),
      journals_(journal_files, std::move(on_journal_notice)),
      journaled_(journaled) {
    if (journaled_) {
        set_.addObserver(journals_);
    }
}

bool MeterRecorder::onRecordingState(const protocol::RecordingStateEvent& state) {
    if (state.change != protocol::RecordingChange::LoggerGroup || flags_.startPending()) {
        return false;
    }
    return set_.stop();
}

}  // namespace md::recordings
