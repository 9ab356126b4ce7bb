// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/recording_set.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace md::recordings {

// One journal's storage. Records are added whole or not at all, so that what
// is stored stays readable whatever write fails (a full disk may take half a
// record: that half is taken back).
class JournalFile {
  public:
    virtual ~JournalFile() = default;
    // Adds `records` (whole lines) at the end; false when they could not be
    // stored, and nothing of them is then, `error()` says why.
    virtual bool append(std::string_view records) = 0;
    // Puts the stored records on the disk; false when that failed.
    virtual bool sync() { return true; }
    virtual std::string error() const { return {}; }
};

// Where journals live: one file per recording, created on its first point.
class JournalStore {
  public:
    virtual ~JournalStore() = default;
    // Throws std::runtime_error, with the reason, when none can be created.
    virtual std::unique_ptr<JournalFile> create(RecordingId id) = 0;
    virtual void remove(RecordingId id) = 0;
    // How messages name the journal of `id`.
    virtual std::string nameOf(RecordingId id) const { return "#" + std::to_string(id); }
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

    std::unique_ptr<JournalFile> create(RecordingId id) override;
    void remove(RecordingId id) override;
    std::string nameOf(RecordingId id) const override { return pathOf(id).string(); }
    std::filesystem::path pathOf(RecordingId id) const;

  private:
    std::filesystem::path directory_;
    std::string prefix_;
    std::map<RecordingId, std::filesystem::path> paths_;  // the names taken
};

// The journal files in `directory` (none when it does not exist), sorted.
std::vector<std::filesystem::path> FindJournals(const std::filesystem::path& directory);

}  // namespace md::recordings
