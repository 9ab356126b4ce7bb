// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/journal_keeper.h"

#include <stdexcept>

namespace md::recordings {

// Keeps one journal per recording and passes its records to a file from the store, in order. Each
// point or new title first joins the journal's waiting text; write then offers that whole text and
// empties it only on success, so a failure leaves it for the next event or syncJournals. The
// handler hears of the first failure and of the recovery, not of each try. Closing a recording
// removes its journal, while keepAll leaves the files and ends all journaling. The store is held
// by reference and must outlive the keeper.
JournalKeeper::JournalKeeper(JournalStore& store, NoticeHandler on_notice)
    : store_(store), on_notice_(std::move(on_notice)) {}

void JournalKeeper::onPointRecorded(const Recording& recording, int list, const CObData& point) {
    // After keepAll the map is empty, so a late point would otherwise start a second journal for
    // the same recording.
    if (kept_) {
        return;
    }
    auto found = journals_.find(recording.id);
    if (found == journals_.end()) {
        Journal journal;
        journal.title = recording.title;
        journal.statistics = recording.view.statistics_view;
        journal.waiting = JournalOpeningRecords(recording.title, journal.statistics);
        found = journals_.emplace(recording.id, std::move(journal)).first;
    }
    Journal& journal = found->second;
    journal.waiting += JournalPointRecords(list, point, recording.doc);
    // Only list 0 is counted; points of other lists are written all the same.
    journal.points_waiting += list == 0 ? 1 : 0;
    write(recording.id, journal);
}

void JournalKeeper::write(RecordingId id, Journal& journal) {
    if (journal.waiting.empty()) {
        return;
    }
    if (!journal.file) {
        try {
            journal.file = store_.create(id);
        } catch (const std::exception& error) {
            if (!journal.behind) {
                journal.behind = true;
                tell(JournalNotice::Kind::NotCreated, id,
                     std::string(error.what()) + "; the points of \"" + journal.title +
                         "\" wait in memory until it can be made");
            }
            return;
        }
    }
    // A file that refuses must count none of the text as stored, since all of it is offered again
    // next time.
    if (!journal.file->append(journal.waiting)) {
        if (!journal.behind) {
            journal.behind = true;
            tell(JournalNotice::Kind::Behind, id,
                 "cannot write the journal \"" + store_.nameOf(id) +
                     "\": " + journal.file->error() + "; it holds " +
                     std::to_string(journal.points_stored) + " points of \"" + journal.title +
                     "\", the next wait in memory until it takes them");
        }
        return;
    }
    journal.waiting.clear();
    // With 40 points stored and 3 waiting, this gives 43 stored and 0 waiting.
    journal.points_stored += journal.points_waiting;
    journal.points_waiting = 0;
    journal.unsynced = true;
    if (journal.behind) {
        journal.behind = false;
        tell(JournalNotice::Kind::CaughtUp, id,
             "the journal \"" + store_.nameOf(id) + "\" is written again: it holds all " +
                 std::to_string(journal.points_stored) + " points of \"" + journal.title + "\"");
    }
}

void JournalKeeper::tell(JournalNotice::Kind kind, RecordingId id, const std::string& message) {
    if (on_notice_) {
        on_notice_(JournalNotice{kind, id, message});
    }
}

bool JournalKeeper::hasJournal(RecordingId id) const {
    const auto found = journals_.find(id);
    return found != journals_.end() && found->second.file && found->second.waiting.empty();
}

JournalStatus JournalKeeper::status(RecordingId id) const {
    JournalStatus status;
    const auto found = journals_.find(id);
    if (found == journals_.end()) {
        return status;
    }
    status.exists = found->second.file != nullptr;
    status.name = store_.nameOf(id);
    status.points_stored = found->second.points_stored;
    status.points_waiting = found->second.points_waiting;
    return status;
}

void JournalKeeper::syncJournals() {
    for (auto& [id, journal] : journals_) {
        write(id, journal);
        if (journal.unsynced) {
            journal.unsynced = false;
            // `unsynced` is set only after a successful append, so the file is known to exist
            // here.
            journal.file->sync();
        }
    }
}

void JournalKeeper::onTitleChanged(const Recording& recording) {
    if (auto found = journals_.find(recording.id); found != journals_.end() && !kept_) {
        Journal& journal = found->second;
        journal.title = recording.title;
        // The earlier title record stays in the journal; ReadJournal lets the later one win.
        journal.waiting += JournalTitleRecord(recording.title, journal.statistics);
        write(recording.id, journal);
    }
}

void JournalKeeper::onRecordingClosed(RecordingId id) {
    drop(id);
}

void JournalKeeper::recordingSaved(const Recording& recording) {
    if (!recording.view.live && !recording.view.statistics_view) {
        drop(recording.id);
    }
}

void JournalKeeper::keepAll() {
    // Has to come before the map is cleared, which discards any text still waiting.
    syncJournals();
    kept_ = true;
    journals_.clear();  // closes the files; each ends with a whole record
}

void JournalKeeper::drop(RecordingId id) {
    const auto found = journals_.find(id);
    if (found == journals_.end()) {
        return;
    }
    const bool made = found->second.file != nullptr;
    journals_.erase(found);
    // Without a file of its own the recording must not reach remove: DirectoryJournalStore would
    // fall back to the default name, which an earlier journal may hold.
    if (made) {
        store_.remove(id);
    }
}

}  // namespace md::recordings
