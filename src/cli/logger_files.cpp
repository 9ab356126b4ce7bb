// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/logger_files.h"

#include "cli/logger_json.h"
#include "core/logger/group_files.h"
#include "core/recordings/file_io.h"

#include <system_error>

namespace md::cli {

LoggerFiles::LoggerFiles(std::filesystem::path directory) : directory_(std::move(directory)) {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error)
        throw std::runtime_error("cannot create " + directory_.string() + ": " + error.message());
}

std::filesystem::path LoggerFiles::saveGroup(const logger::LoggerListData& entry,
                                             const std::vector<recordings::CObData>& points) {
    const std::string name = logger::GroupFileName(entry);
    std::filesystem::path path = directory_ / name;
    logger::SaveGroupFile(entry, points, path.string());
    saved_[entry.record_address] = name;
    return path;
}

void LoggerFiles::writeDirectory(const std::vector<logger::LoggerListData>& entries) const {
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const logger::LoggerListData& entry : entries) {
        nlohmann::ordered_json j = ListEntryJson(entry);
        const auto saved = saved_.find(entry.record_address);
        j["file"] = saved == saved_.end() ? nlohmann::ordered_json(nullptr)
                                          : nlohmann::ordered_json(saved->second);
        groups.push_back(std::move(j));
    }
    recordings::ReplaceFile((directory_ / "groups.json").string(), groups.dump(2) + "\n");
}

}  // namespace md::cli
