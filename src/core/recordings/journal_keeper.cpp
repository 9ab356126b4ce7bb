// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/journal_keeper.h"

#include "core/recordings/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace md::recordings {

DirectoryJournalStore::DirectoryJournalStore(std::filesystem::path directory, std::string prefix)
    : directory_(std::move(directory)), prefix_(std::move(prefix)) {}

namespace {

// A journal file open for writing: the stream owns the descriptor, and with
// it the lock, until it is destroyed.
class JournalFileStream : public std::ostream {
  public:
    explicit JournalFileStream(int fd)
        : std::ostream(nullptr), buffer_(fd, std::ios::out | std::ios::binary) {
        rdbuf(&buffer_);
    }

  private:
    __gnu_cxx::stdio_filebuf<char> buffer_;
};

// Names after the first a journal may take when that one exists already.
constexpr int kMostNameTries = 100;

}  // namespace

std::filesystem::path DirectoryJournalStore::pathOf(RecordingId id) const {
    if (const auto taken = paths_.find(id); taken != paths_.end()) {
        return taken->second;
    }
    return directory_ / (prefix_ + "-" + std::to_string(id) + kExtension);
}

std::unique_ptr<std::ostream> DirectoryJournalStore::create(RecordingId id) {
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
        return std::make_unique<JournalFileStream>(fd);
    }
    throw std::runtime_error("cannot create a journal named \"" + stem + "\" in \"" +
                             directory_.string() + "\": the names are taken");
}

bool DirectoryJournalStore::sync(RecordingId id) {
    return SyncFile(pathOf(id).string());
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

JournalKeeper::JournalKeeper(JournalStore& store, ErrorHandler on_error)
    : store_(store), on_error_(std::move(on_error)) {}

void JournalKeeper::onPointRecorded(const Recording& recording, int list, const CObData& point) {
    if (kept_ || failed_.count(recording.id) != 0) {
        return;
    }
    auto found = writers_.find(recording.id);
    if (found == writers_.end()) {
        Journal journal;
        try {
            journal.stream = store_.create(recording.id);
        } catch (const std::exception& error) {
            giveUp(recording.id, error.what());
            return;
        }
        journal.writer = std::make_unique<JournalWriter>(*journal.stream, recording.title,
                                                         recording.view.statistics_view);
        found = writers_.emplace(recording.id, std::move(journal)).first;
    }
    found->second.writer->append(list, point, recording.doc);
    found->second.unsynced = true;
    if (!*found->second.stream) {
        giveUp(recording.id, "cannot write the journal of \"" + recording.title + "\"");
    }
}

void JournalKeeper::syncJournals() {
    for (auto& [id, journal] : writers_) {
        if (journal.unsynced) {
            journal.unsynced = false;
            journal.stream->flush();  // the writer flushes each record; a store may buffer
            store_.sync(id);
        }
    }
}

void JournalKeeper::giveUp(RecordingId id, const std::string& message) {
    writers_.erase(id);
    failed_.insert(id);
    if (on_error_) {
        on_error_(message + "; the recording goes on without a journal");
    }
}

void JournalKeeper::onTitleChanged(const Recording& recording) {
    if (auto found = writers_.find(recording.id); found != writers_.end()) {
        found->second.writer->retitle(recording.title);
    }
}

void JournalKeeper::onRecordingClosed(RecordingId id) {
    drop(id);
}

void JournalKeeper::recordingSaved(const Recording& recording) {
    if (!recording.view.live && !recording.view.statistics_view) {
        drop(recording.id);
    }
}

void JournalKeeper::keepAll() {
    kept_ = true;
    writers_.clear();  // closes the files; each ends with a complete record
    failed_.clear();
}

void JournalKeeper::drop(RecordingId id) {
    // A journal given up may still have left a part behind: remove that too.
    const bool had_journal = writers_.erase(id) != 0;
    if (failed_.erase(id) != 0 || had_journal) {
        store_.remove(id);
    }
}

}  // namespace md::recordings
