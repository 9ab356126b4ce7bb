// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace md::recordings {

// Journal files are named "<program>-<process id>-<recording id>.journal", so
// that each tells which running program writes it. Both programs find the
// journals a crash or a power cut left behind through these functions, and
// neither touches the journal of a program that is still running.

// The prefix of the journals one program writes: "<program>-<process id>".
std::string JournalPrefix(const std::string& program, long long process_id);

// The process id in a journal's name, or nothing for a name without one.
std::optional<long long> JournalWriterProcess(const std::filesystem::path& journal);

// Whether a process id names a running program. The default asks the system;
// tests pass their own.
using ProcessRunning = std::function<bool(long long process_id)>;
bool SystemProcessRunning(long long process_id);

// Whether the program that writes `journal` is still running.
bool JournalWriterRunning(const std::filesystem::path& journal,
                          const ProcessRunning& running = SystemProcessRunning);

// The journals in `directory` (sorted; none when it does not exist) whose
// writer has ended: the ones to offer for recovery.
std::vector<std::filesystem::path> UnfinishedJournals(
    const std::filesystem::path& directory, const ProcessRunning& running = SystemProcessRunning);

}  // namespace md::recordings
