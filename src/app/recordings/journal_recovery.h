#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "recordings/journal_keeper.h"

namespace md {

// Journal files of this program: "<prefix>-<recording id>.journal" with the
// prefix "meterdesk-<process id>", so that a journal tells which process
// wrote it.
std::string JournalPrefix(long long process_id);

// A journal store that never throws into the recording: a journal that
// cannot be created leaves its recording unprotected, and the reason is kept
// for one message to the user.
class GuardedJournalStore : public JournalStore {
  public:
    GuardedJournalStore(std::filesystem::path directory, std::string prefix);

    std::unique_ptr<std::ostream> Create(RecordingId id) override;
    void Remove(RecordingId id) override;

    // The first failure not yet reported.
    std::optional<std::string> takeError();

  private:
    DirectoryJournalStore store_;
    std::optional<std::string> error_;
    bool reported_ = false;
};

// The journals in `directory` whose writing process has ended: what a crash
// or a power cut left behind. Journals of running programs are not touched.
std::vector<std::filesystem::path> UnfinishedJournals(const std::filesystem::path& directory);

}  // namespace md
