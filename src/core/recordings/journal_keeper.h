// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/journal.h"
#include "core/recordings/recording_set.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace md::recordings {

// Where journals live: one stream per recording, created on its first point.
class JournalStore {
  public:
    virtual ~JournalStore() = default;
    virtual std::unique_ptr<std::ostream> create(RecordingId id) = 0;
    virtual void remove(RecordingId id) = 0;
    // Puts the journal's written records on the disk; false when that failed.
    virtual bool sync(RecordingId /*id*/) { return true; }
};

// Journals as files "<prefix>-<id>.journal" in one folder. The prefix should
// tell running programs apart (the CLI and the desktop program use their
// process id), so that no two writers share a file. Each file is made new,
// readable by its owner alone, never through a link planted at its name (a
// name taken already gets "~2", "~3"... before the extension), and locked for
// as long as it is written: the lock, which the system releases when the
// writer ends however it ends, tells others that it is still being written.
class DirectoryJournalStore : public JournalStore {
  public:
    static constexpr const char* kExtension = ".journal";

    DirectoryJournalStore(std::filesystem::path directory, std::string prefix);

    std::unique_ptr<std::ostream> create(RecordingId id) override;
    void remove(RecordingId id) override;
    bool sync(RecordingId id) override;
    std::filesystem::path pathOf(RecordingId id) const;

  private:
    std::filesystem::path directory_;
    std::string prefix_;
    std::map<RecordingId, std::filesystem::path> paths_;  // the names taken
};

// The journal files in `directory` (none when it does not exist), sorted.
std::vector<std::filesystem::path> FindJournals(const std::filesystem::path& directory);

// Keeps a journal for every recording that receives live or saved readings,
// from its first point until it is saved (once it can no longer grow) or its
// window is closed normally.
class JournalKeeper : public RecordingsObserver {
  public:
    // A journal that cannot be created or written is reported once to
    // `on_error` and given up: recording goes on without it.
    using ErrorHandler = std::function<void(const std::string& message)>;

    explicit JournalKeeper(JournalStore& store, ErrorHandler on_error = {});

    // The recording was written to a file: its journal goes once no more
    // readings can reach it; a recording still receiving keeps its journal.
    void recordingSaved(const Recording& recording);

    // The program ends without asking (an unattended run): every journal
    // stays for the next start to offer, and none is written or removed any more.
    void keepAll();

    bool hasJournal(RecordingId id) const { return writers_.count(id) != 0; }

    // Puts the records written since the last call on the disk. The program
    // calls it once a second while recording, so that a power cut loses at
    // most the last second; syncing every point would wear the disk for nothing.
    void syncJournals();

    void onPointRecorded(const Recording& recording, int list, const CObData& point) override;
    void onTitleChanged(const Recording& recording) override;
    void onRecordingClosed(RecordingId id) override;

  private:
    struct Journal {
        std::unique_ptr<std::ostream> stream;
        std::unique_ptr<JournalWriter> writer;
        bool unsynced = false;  // records written since the last sync
    };

    void drop(RecordingId id);
    void giveUp(RecordingId id, const std::string& message);

    JournalStore& store_;
    ErrorHandler on_error_;
    std::map<RecordingId, Journal> writers_;
    std::set<RecordingId> failed_;
    bool kept_ = false;
};

}  // namespace md::recordings
