#include "journal_recovery.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace md {
namespace {

// The process id in "<name>-<pid>-<id>.journal", or nothing.
std::optional<long long> WriterProcess(const std::filesystem::path& journal) {
    std::string stem = journal.stem().string();
    const auto id_dash = stem.rfind('-');
    if (id_dash == std::string::npos) {
        return std::nullopt;
    }
    stem.resize(id_dash);
    std::size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') {
        --digits;
    }
    if (digits == stem.size() || stem.size() - digits > 9) {
        return std::nullopt;
    }
    return std::atoll(stem.c_str() + digits);
}

bool ProcessRunning(long long process_id) {
    if (process_id <= 0) {
        return false;
    }
    return ::kill(static_cast<pid_t>(process_id), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string JournalPrefix(long long process_id) {
    return "meterdesk-" + std::to_string(process_id);
}

std::vector<std::filesystem::path> UnfinishedJournals(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> unfinished;
    for (const std::filesystem::path& journal : FindJournals(directory)) {
        const std::optional<long long> writer = WriterProcess(journal);
        if (!writer || !ProcessRunning(*writer)) {
            unfinished.push_back(journal);
        }
    }
    return unfinished;
}

}  // namespace md
