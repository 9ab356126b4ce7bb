// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Figures of a running process read from /proc: processor time and the times
// its threads were woken (context switches).

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace md::bench {

inline std::string ReadProcFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// User and system processor time in a /proc .../stat file, in seconds.
inline double CpuSecondsOf(const std::filesystem::path& stat_file) {
    const std::string stat = ReadProcFile(stat_file);
    // Fields after the command name (which may hold spaces) in parentheses.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15) {
            ticks += std::stol(field);
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Voluntary and involuntary context switches of each thread of `pid`, by id.
inline std::map<std::string, std::int64_t> ThreadWakeups(std::int64_t pid) {
    std::map<std::string, std::int64_t> wakeups;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::istringstream status(ReadProcFile(task.path() / "status"));
        std::int64_t switches = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                switches += std::stoll(line.substr(line.find(':') + 1));
            }
        }
        wakeups[task.path().filename().string()] = switches;
    }
    return wakeups;
}

// The wake-ups between two samples, over the threads alive at both.
inline std::int64_t WakeupsBetween(const std::map<std::string, std::int64_t>& before,
                                   const std::map<std::string, std::int64_t>& after) {
    std::int64_t total = 0;
    for (const auto& [thread, switches] : after) {
        if (const auto earlier = before.find(thread); earlier != before.end()) {
            total += switches - earlier->second;
        }
    }
    return total;
}

}  // namespace md::bench
