// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/journal_files.h"

#include "core/recordings/journal_keeper.h"

#include <signal.h>

#include <cerrno>
#include <charconv>

namespace md::recordings {

std::string JournalPrefix(const std::string& program, long long process_id) {
    return program + "-" + std::to_string(process_id);
}

std::optional<long long> JournalWriterProcess(const std::filesystem::path& journal) {
    const std::string stem = journal.stem().string();
    const std::size_t id_dash = stem.rfind('-');
    if (id_dash == std::string::npos || id_dash == 0) {
        return std::nullopt;
    }
    // The digits right before the recording id's dash, after a dash of their own.
    std::size_t first = id_dash;
    while (first > 0 && stem[first - 1] >= '0' && stem[first - 1] <= '9') {
        --first;
    }
    const std::size_t digits = id_dash - first;
    if (digits == 0 || digits > 9 || first == 0 || stem[first - 1] != '-') {
        return std::nullopt;
    }
    long long process_id = 0;
    std::from_chars(stem.data() + first, stem.data() + id_dash, process_id);
    return process_id;
}

bool SystemProcessRunning(long long process_id) {
    if (process_id <= 0) {
        return false;
    }
    // Signal 0 only asks whether the process exists; EPERM means it does but
    // belongs to someone else.
    return ::kill(static_cast<pid_t>(process_id), 0) == 0 || errno == EPERM;
}

bool JournalWriterRunning(const std::filesystem::path& journal, const ProcessRunning& running) {
    const std::optional<long long> writer = JournalWriterProcess(journal);
    return writer && running(*writer);
}

std::vector<std::filesystem::path> UnfinishedJournals(const std::filesystem::path& directory,
                                                      const ProcessRunning& running) {
    std::vector<std::filesystem::path> unfinished;
    for (const std::filesystem::path& journal : FindJournals(directory)) {
        if (!JournalWriterRunning(journal, running)) {
            unfinished.push_back(journal);
        }
    }
    return unfinished;
}

}  // namespace md::recordings
