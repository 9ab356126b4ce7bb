// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What `meterdesk-cli logger` writes: one ".mLog" recording per downloaded
// group, loaded as the desktop program's logger view loads it, and
// "groups.json" with the directory.

#include "core/logger/logger_events.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace md::cli {

class LoggerFiles {
  public:
    // Creates `directory` when it does not exist.
    explicit LoggerFiles(std::filesystem::path directory);

    // Saves the group's points as a "DataLogger" recording named by
    // logger::GroupFileName; returns its path.
    std::filesystem::path saveGroup(const logger::LoggerListData& entry,
                                    const std::vector<recordings::CObData>& points);
    // Writes "groups.json": every directory entry with the file of its group
    // (null while it has not been fetched).
    void writeDirectory(const std::vector<logger::LoggerListData>& entries) const;

  private:
    std::filesystem::path directory_;
    std::map<std::int32_t, std::string> saved_;  // record address -> file name
};

}  // namespace md::cli
