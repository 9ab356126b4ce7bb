// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/journal.h"
#include "core/recordings/journal_store.h"
#include "core/recordings/recording_set.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace md::recordings {

// What the keeper tells about a journal when writing it fails or works again.
struct JournalNotice {
    enum class Kind {
        NotCreated,  // the journal could not be made
        Behind,      // a write failed: the points wait in memory
        CaughtUp,    // the points that waited are written
    };
    Kind kind;
    RecordingId id;
    std::string message;
};

// What is on the disk of a recording's journal.
struct JournalStatus {
    bool exists = false;  // a journal file was made
    std::string name;
    std::size_t points_stored = 0;   // points of list 0 in it, in whole records
    std::size_t points_waiting = 0;  // the ones not written yet
};

// Keeps a journal for every recording that receives live or saved readings,
// from its first point until it is saved (once it can no longer grow) or its
// window is closed normally.
//
// A journal that cannot be created or written (a full disk, a folder made
// read-only) is not given up: what reached it stays readable, the records it
// did not take wait in memory, and they are written, in order, as soon as it
// takes them again: on the next point, or at the next sync.
class JournalKeeper : public RecordingsObserver {
  public:
    // Told once when a journal falls behind (or cannot be made) and once
    // when it has caught up again.
    using NoticeHandler = std::function<void(const JournalNotice& notice)>;

    explicit JournalKeeper(JournalStore& store, NoticeHandler on_notice = {});

    // The recording was written to a file: its journal goes once no more
    // readings can reach it; a recording still receiving keeps its journal.
    void recordingSaved(const Recording& recording);

    // The program ends without asking (an unattended run): every journal
    // stays for the next start to offer, and none is written or removed any
    // more after the records waiting were tried a last time.
    void keepAll();

    // Whether the recording's points are all in its journal.
    bool hasJournal(RecordingId id) const;
    JournalStatus status(RecordingId id) const;

    // Writes the records that waited, and puts the ones written since the
    // last call on the disk. The programs call it every kSyncMs while
    // recording, so that a power cut loses at most the last second; syncing
    // every point would wear the disk for nothing.
    void syncJournals();
    static constexpr int kSyncMs = 1000;

    void onPointRecorded(const Recording& recording, int list, const CObData& point) override;
    void onTitleChanged(const Recording& recording) override;
    void onRecordingClosed(RecordingId id) override;

  private:
    struct Journal {
        std::string title;
        bool statistics = false;
        std::unique_ptr<JournalFile> file;  // none until it could be created
        std::string waiting;                // records the file has not taken yet
        std::size_t points_stored = 0;
        std::size_t points_waiting = 0;
        bool behind = false;  // told that it fell behind
        bool unsynced = false;
    };

    // Tries to hand the waiting records to the file, creating it first when needed.
    void write(RecordingId id, Journal& journal);
    void tell(JournalNotice::Kind kind, RecordingId id, const std::string& message);
    void drop(RecordingId id);

    JournalStore& store_;
    NoticeHandler on_notice_;
    std::map<RecordingId, Journal> journals_;
    bool kept_ = false;
};

}  // namespace md::recordings
