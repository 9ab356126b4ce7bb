// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/record_output.h"

#include "cli/cli_common.h"
#include "core/base/temporary_name.h"
#include "core/recordings/mlog_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace md::cli {

RecordOutput::RecordOutput(std::filesystem::path out) : out_(std::move(out)) {}

std::filesystem::path RecordOutput::folder() const {
    return out_.has_parent_path() ? out_.parent_path() : std::filesystem::path(".");
}

std::filesystem::path RecordOutput::numbered(int number) const {
    if (number == 1) {
        return out_;
    }
    std::filesystem::path path = out_;
    path.replace_filename(out_.stem().string() + "-" + std::to_string(number) +
                          out_.extension().string());
    return path;
}

std::vector<std::filesystem::path> RecordOutput::existingRun() const {
    std::vector<std::filesystem::path> run;
    const std::string stem = out_.stem().string() + "-";
    const std::string extension = out_.extension().string();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == out_.filename().string()) {
            run.push_back(it->path());
            continue;
        }
        if (name.size() <= stem.size() + extension.size() || !name.starts_with(stem) ||
            !name.ends_with(extension)) {
            continue;
        }
        const std::string number =
            name.substr(stem.size(), name.size() - stem.size() - extension.size());
        if (std::all_of(number.begin(), number.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            run.push_back(it->path());
        }
    }
    std::sort(run.begin(), run.end());
    return run;
}

void RecordOutput::check(bool overwrite) {
    const std::filesystem::path where = folder();
    // Make and remove a file there, as saving and the journals will: a
    // folder that is missing, read-only or not ours is found before the
    // meter is even asked, not after the recording.
    const std::string probe = base::TemporaryNameBeside(out_.string());
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw InputError("cannot write in the folder \"" + where.string() +
                         "\" of --out: " + std::strerror(errno));
    }
    ::close(fd);
    ::unlink(probe.c_str());

    earlier_run_ = existingRun();
    if (!earlier_run_.empty() && !overwrite) {
        std::string names;
        for (const auto& path : earlier_run_) {
            names += (names.empty() ? "" : ", ") + path.filename().string();
        }
        throw InputError("a recording of this name exists already (" + names +
                         "): give --out another name, or --overwrite to replace that run");
    }
}

std::string RecordOutput::save(const recordings::Recording& recording) {
    const std::string path = numbered(saved_ + 1).string();
    recordings::SaveMlogFile(recording.doc, path);
    ++saved_;
    return path;
}

void RecordOutput::removeEarlierRun() {
    for (const auto& path : earlier_run_) {
        bool replaced = false;
        for (int number = 1; number <= saved_ && !replaced; ++number) {
            replaced = path.filename() == numbered(number).filename();
        }
        std::error_code ignored;
        if (!replaced) {
            std::filesystem::remove(path, ignored);
        }
    }
    earlier_run_.clear();
}

}  // namespace md::cli
