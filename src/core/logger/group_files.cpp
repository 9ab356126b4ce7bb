// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logger/group_files.h"

#include "core/recordings/mlog_archive.h"
#include "core/recordings/recording_set.h"

#include <cctype>

namespace md::logger {

namespace {

// The flags LoadPoints may consult: no meter, no live recording.
struct NoMeter : recordings::LinkFlags {
    bool receiving() const override { return false; }
    bool recording() const override { return false; }
    void requestRecording(bool) override {}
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

std::string GroupFileName(const LoggerListData& entry) {
    const std::string d = TimeDigits(entry.record_time);  // ddmm20yyhhmmss
    std::string name = "group_" + std::to_string(entry.record_address);
    if (d.size() == 14)
        name += "_" + d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2) + "_" + d.substr(8, 6);
    return name + ".mLog";
}

void SaveGroupFile(const LoggerListData& entry, const std::vector<recordings::CObData>& records,
                   const std::string& path) {
    NoMeter flags;
    recordings::RecordingSet recordings(flags);
    recordings.LoadPoints(records, entry.record_address);
    // A group without records opens an ordinary recording, not a logger view.
    recordings::SaveMlogFile(recordings.recordings().front()->doc, path);
}

}  // namespace md::logger
