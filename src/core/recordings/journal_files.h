// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace md::recordings {

// Journal files are named "<program>-<process id>-<recording id>.journal", so
// that each tells which program wrote it. Both programs find the journals a
// crash or a power cut left behind through these functions, and neither
// touches the journal of a program that is still running. Whether it runs is
// told by the lock its writer holds on the journal (DirectoryJournalStore),
// never by the process id in the name: after a reboot, or in a long run, an
// unrelated process may have that id.

// The prefix of the journals one program writes: "<program>-<process id>".
std::string JournalPrefix(const std::string& program, long long process_id);

// The process id in a journal's name, or nothing for a name without one.
std::optional<long long> JournalWriterProcess(const std::filesystem::path& journal);

// Whether a program holds `journal` open to write it (its lock is taken).
bool JournalBeingWritten(const std::filesystem::path& journal);

// The journals in `directory` (sorted; none when it does not exist) that no
// program writes any more: the ones to offer for recovery.
std::vector<std::filesystem::path> UnfinishedJournals(const std::filesystem::path& directory);

}  // namespace md::recordings
