// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/journal_files.h"

#include "core/recordings/journal_keeper.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

bool JournalBeingWritten(const std::filesystem::path& journal) {
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A shared lock is refused only while the writer holds its own.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // releases the shared lock when it was taken
    return locked;
}

std::vector<std::filesystem::path> UnfinishedJournals(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> unfinished;
    for (const std::filesystem::path& journal : FindJournals(directory)) {
        if (!JournalBeingWritten(journal)) {
            unfinished.push_back(journal);
        }
    }
    return unfinished;
}

}  // namespace md::recordings
