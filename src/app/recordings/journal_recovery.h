#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "recordings/journal_keeper.h"

namespace md {

// Journal files of this program: "<prefix>-<recording id>.journal" with the
// prefix "meterdesk-<process id>", so that a journal tells which process
// wrote it.
std::string JournalPrefix(long long process_id);

// The journals in `directory` whose writing process has ended: what a crash
// or a power cut left behind. Journals of running programs are not touched.
std::vector<std::filesystem::path> UnfinishedJournals(const std::filesystem::path& directory);

}  // namespace md
