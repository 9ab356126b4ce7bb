#include "cli/logger_files.h"

#include "cli/logger_json.h"
#include "core/recordings/file_io.h"
#include "core/recordings/mlog_archive.h"
#include "core/recordings/recording_set.h"

#include <cctype>
#include <system_error>

namespace md::cli {

namespace {

// The flags LoadPoints may consult: no meter, no live recording.
struct NoMeter : recordings::LinkFlags {
    bool receiving() const override { return false; }
    bool recording() const override { return false; }
    void setRecording(bool) override {}
};

// The hex digits of the record time ("dd-mm-20yy, hh mm ss") in order; the text
// is made of "%.2x" fields, so nothing else can reach a file name.
std::string TimeDigits(const std::string& record_time) {
    std::string digits;
    for (const char c : record_time)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
    return digits;
}

}  // namespace

std::string GroupFileName(const logger::LoggerListData& entry) {
    const std::string d = TimeDigits(entry.record_time);  // ddmm20yyhhmmss
    std::string name = "group_" + std::to_string(entry.record_address);
    if (d.size() == 14)
        name += "_" + d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2) + "_" + d.substr(8, 6);
    return name + ".mLog";
}

LoggerFiles::LoggerFiles(std::filesystem::path directory) : directory_(std::move(directory)) {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error)
        throw std::runtime_error("cannot create " + directory_.string() + ": " + error.message());
}

std::filesystem::path LoggerFiles::saveGroup(const logger::LoggerListData& entry,
                                             const std::vector<recordings::CObData>& points) {
    NoMeter flags;
    recordings::RecordingSet recordings(flags);
    recordings.LoadPoints(points, entry.record_address);
    // A group without records opens an ordinary recording, not a logger view.
    const recordings::Recording* recording = recordings.recordings().front().get();
    const std::string name = GroupFileName(entry);
    std::filesystem::path path = directory_ / name;
    recordings::SaveMlogFile(recording->doc, path.string());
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
