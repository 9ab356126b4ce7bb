// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/journal_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace md::recordings {
namespace {

// A journal file open for writing: it owns the descriptor, and with it the
// lock, until it is destroyed.
class JournalFileOnDisk : public JournalFile {
  public:
    explicit JournalFileOnDisk(int fd) : fd_(fd) {}
    ~JournalFileOnDisk() override { ::close(fd_); }
    JournalFileOnDisk(const JournalFileOnDisk&) = delete;
    JournalFileOnDisk& operator=(const JournalFileOnDisk&) = delete;

    bool append(std::string_view records) override {
        std::size_t done = 0;
        while (done < records.size()) {
            const ssize_t written = ::pwrite(fd_, records.data() + done, records.size() - done,
                                             static_cast<off_t>(size_ + done));
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                error_ = std::strerror(written < 0 ? errno : ENOSPC);
                // Whatever part of the records was written goes again: a
                // journal ends with a whole record. Shrinking takes no space.
                if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
                    error_ += std::string("; the part written stays: ") + std::strerror(errno);
                }
                return false;
            }
            done += static_cast<std::size_t>(written);
        }
        size_ += done;
        return true;
    }

    bool sync() override {
        if (::fsync(fd_) == 0) {
            return true;
        }
        error_ = std::strerror(errno);
        return false;
    }

    std::string error() const override { return error_; }

  private:
    int fd_;
    std::size_t size_ = 0;  // the bytes of whole records in the file
    std::string error_;
};

// Names after the first a journal may take when that one exists already.
constexpr int kMostNameTries = 100;

}  // namespace

DirectoryJournalStore::DirectoryJournalStore(std::filesystem::path directory, std::string prefix)
    : directory_(std::move(directory)), prefix_(std::move(prefix)) {}

std::filesystem::path DirectoryJournalStore::pathOf(RecordingId id) const {
    if (const auto taken = paths_.find(id); taken != paths_.end()) {
        return taken->second;
    }
    return directory_ / (prefix_ + "-" + std::to_string(id) + kExtension);
}

std::unique_ptr<JournalFile> DirectoryJournalStore::create(RecordingId id) {
    std::error_code ignored;
    std::filesystem::create_directories(directory_, ignored);
    const std::string stem = prefix_ + "-" + std::to_string(id);
    for (int attempt = 1; attempt <= kMostNameTries; ++attempt) {
        const std::filesystem::path path =
            directory_ /
            (stem + (attempt == 1 ? std::string() : "~" + std::to_string(attempt)) + kExtension);
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            continue;  // an earlier journal (or a link) holds the name: it stays
        }
        if (fd < 0) {
            throw std::runtime_error("cannot create the journal \"" + path.string() +
                                     "\": " + std::strerror(errno));
        }
        // A new file: nobody else can hold its lock.
        ::flock(fd, LOCK_EX | LOCK_NB);
        paths_[id] = path;
        return std::make_unique<JournalFileOnDisk>(fd);
    }
    throw std::runtime_error("cannot create a journal named \"" + stem + "\" in \"" +
                             directory_.string() + "\": the names are taken");
}

void DirectoryJournalStore::remove(RecordingId id) {
    std::error_code ignored;
    std::filesystem::remove(pathOf(id), ignored);
    paths_.erase(id);
}

std::vector<std::filesystem::path> FindJournals(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> journals;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == DirectoryJournalStore::kExtension) {
            journals.push_back(it->path());
        }
    }
    std::sort(journals.begin(), journals.end());
    return journals;
}

}  // namespace md::recordings
