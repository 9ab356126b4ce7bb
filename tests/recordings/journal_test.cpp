// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/journal.h"
#include "core/recordings/journal_files.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/mlog_archive.h"
#include "recording_events.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace md {
namespace {

using test::FakeFlags;

protocol::Reading Live(float value, const std::string& unit = "V") {
    protocol::Reading r;
    r.function = "VDC";
    r.unit = unit;
    r.value = value;
    r.ol_value = 600;
    r.decimals = 3;
    return r;
}

// A journal in memory on a "disk" of `space` bytes shared by all journals:
// a write that does not fit fails whole, as the file on a full disk does.
struct MemoryFile : recordings::JournalFile {
    std::string text;
    std::size_t* space;
    std::function<void()> on_sync;
    MemoryFile(std::size_t* disk_space, std::function<void()> synced)
        : space(disk_space), on_sync(std::move(synced)) {}
    bool sync() override {
        on_sync();
        return true;
    }
    bool append(std::string_view records) override {
        if (records.size() > *space) {
            return false;
        }
        *space -= records.size();
        text += records;
        return true;
    }
    std::string error() const override { return "No space left on device"; }
};

// Journals kept in memory, so a test can read them back or cut them short.
struct MemoryStore : recordings::JournalStore {
    std::size_t space = static_cast<std::size_t>(-1);
    bool refuse_create = false;
    std::map<recordings::RecordingId, MemoryFile*> open;
    std::vector<recordings::RecordingId> removed;
    std::vector<recordings::RecordingId> synced;
    std::unique_ptr<recordings::JournalFile> create(recordings::RecordingId id) override {
        if (refuse_create) {
            throw std::runtime_error("cannot create the journal: Read-only file system");
        }
        auto file = std::make_unique<MemoryFile>(&space, [this, id] { synced.push_back(id); });
        open[id] = file.get();
        return file;
    }
    void remove(recordings::RecordingId id) override { removed.push_back(id); }
    std::string text(recordings::RecordingId id) { return open.at(id)->text; }
};

class Journals : public testing::Test {
  protected:
    Journals() { set.addObserver(keeper); }

    recordings::RecoveredJournal recover(const std::string& text) {
        std::istringstream in(text);
        return recordings::ReadJournal(in);
    }

    FakeFlags flags;
    recordings::RecordingSet set{flags};
    MemoryStore store;
    recordings::JournalKeeper keeper{store};
};

TEST_F(Journals, RecoveryRebuildsTheRecordingExactly) {
    set.start();
    const recordings::Recording& r = *set.recordings().front();
    for (float v : {1.25f, 2000.0f, -0.1f}) {
        protocol::Reading reading = Live(v, "m\tV\\");  // texts with characters that need escaping
        set.AppendReading(reading, "1/2/25 3:4:5\n");
    }
    ASSERT_TRUE(keeper.hasJournal(r.id));
    const recordings::RecoveredJournal recovered = recover(store.text(r.id));
    EXPECT_EQ(recovered.title, "New File1");
    EXPECT_FALSE(recovered.statistics);
    EXPECT_FALSE(recovered.torn);
    EXPECT_EQ(recovered.points, 3u);
    // Saved, the recovered recording is the file the live one would have given.
    EXPECT_EQ(recordings::WriteMlog(recovered.doc), recordings::WriteMlog(r.doc));
    EXPECT_EQ(recovered.doc.stat_unit, r.doc.stat_unit);
    EXPECT_EQ(recovered.doc.included, r.doc.included);
}

TEST_F(Journals, SavedReadingsAreJournaledWithTheirSubPoints) {
    protocol::Reading r = Live(1);
    r.sub1_value = 2;
    set.StoreSavedReading(2, "T", r);
    const recordings::Recording& s = *set.recordings().front();
    const recordings::RecoveredJournal recovered = recover(store.text(s.id));
    EXPECT_TRUE(recovered.statistics);
    EXPECT_EQ(recovered.doc.point_lists[1], s.doc.point_lists[1]);
    EXPECT_EQ(recordings::WriteMlog(recovered.doc), recordings::WriteMlog(s.doc));
}

TEST_F(Journals, ACutLastRecordIsIgnored) {
    set.start();
    for (float v : {1.0f, 2.0f}) {
        protocol::Reading reading = Live(v);
        set.AppendReading(reading, "t");
    }
    const std::string text = store.text(set.recordings().front()->id);
    const std::size_t last_point = text.rfind("\nP\t") + 1;
    const recordings::RecoveredJournal cut = recover(text.substr(0, last_point + 12));
    EXPECT_TRUE(cut.torn);
    EXPECT_EQ(cut.points, 1u);
    EXPECT_EQ(cut.doc.count, 1);
    EXPECT_EQ(cut.doc.sum, 1);

    // A point whose statistics record was lost still counts.
    const recordings::RecoveredJournal no_stats = recover(text.substr(0, text.rfind("S\t")));
    EXPECT_EQ(no_stats.points, 2u);
    EXPECT_EQ(no_stats.doc.count, 2);
}

// A file that is no journal is refused without being read whole, and a
// record longer than any the program writes ends what is recovered.
TEST_F(Journals, AnEndlessLineIsNotReadWhole) {
    std::istringstream zeros(std::string(8u << 20, '\0'));
    EXPECT_THROW(recordings::ReadJournal(zeros), recordings::JournalError);
    EXPECT_LT(zeros.tellg(), std::streampos(1 << 20)) << "read far past any record";

    set.start();
    protocol::Reading reading = Live(1);
    set.AppendReading(reading, "t");
    const std::string journal = store.text(set.recordings().front()->id);
    const recordings::RecoveredJournal long_record =
        recover(journal + "P\t" + std::string(1u << 20, '1') + "\n");
    EXPECT_TRUE(long_record.torn);
    EXPECT_EQ(long_record.points, 1u);
}

TEST_F(Journals, OnlyJournalsWithNewRecordsAreSynced) {
    set.start();
    protocol::Reading reading = Live(1);
    set.AppendReading(reading, "t");
    set.AppendReading(reading, "t");
    const recordings::RecordingId id = set.recordings().front()->id;
    keeper.syncJournals();
    keeper.syncJournals();  // nothing new: no second sync
    EXPECT_EQ(store.synced, std::vector<recordings::RecordingId>{id});
    set.AppendReading(reading, "t");
    keeper.syncJournals();
    EXPECT_EQ(store.synced.size(), 2u);
}

TEST_F(Journals, SomethingElseIsNotAJournal) {
    EXPECT_THROW(recover("hello\n"), recordings::JournalError);
    EXPECT_THROW(recover(""), recordings::JournalError);
    EXPECT_THROW(recover("meterdesk-journal\t1"), recordings::JournalError);  // not even one line
}

TEST_F(Journals, CloseRemovesAndSaveRemovesOnlyWhenNothingMoreCanArrive) {
    set.start();
    protocol::Reading reading = Live(1);
    set.AppendReading(reading, "t");
    const recordings::Recording& r = *set.recordings().front();
    const recordings::RecordingId id = r.id;

    keeper.recordingSaved(r);  // still live: the journal stays
    EXPECT_TRUE(keeper.hasJournal(id));
    set.stop();
    keeper.recordingSaved(r);
    EXPECT_FALSE(keeper.hasJournal(id));
    EXPECT_EQ(store.removed, std::vector<recordings::RecordingId>{id});

    set.start();
    set.AppendReading(reading, "t");
    const recordings::RecordingId second = set.recordings().back()->id;
    set.close(second);
    EXPECT_EQ(store.removed, (std::vector<recordings::RecordingId>{id, second}));
}

TEST_F(Journals, KeptJournalsOutliveTheirWindowsAndAreNotWrittenAgain) {
    set.start();
    protocol::Reading reading = Live(1);
    set.AppendReading(reading, "t");
    const recordings::RecordingId id = set.recordings().front()->id;
    const std::string before = store.text(id);

    keeper.keepAll();  // the program ends without asking
    set.AppendReading(reading, "t");
    set.close(id);
    EXPECT_TRUE(store.removed.empty());
    EXPECT_EQ(store.open.size(), 1u) << "no journal is started afresh";
    EXPECT_EQ(recover(before).points, 1u);
}

TEST_F(Journals, OpenedFilesAndLoggerLoadsGetNoJournal) {
    recordings::CMyZeripDoc doc;
    doc.point_lists[0].push_back(recordings::CObData{1, "V", 0, 0, "t", "VDC", 600});
    set.openDocument(doc, "a.mLog");
    set.LoadPoints({recordings::CObData{1, "V", 0, 0, "t", "VDC", 600}}, 0);
    EXPECT_TRUE(store.open.empty());
}

TEST_F(Journals, RenamingIsRecorded) {
    set.start();
    protocol::Reading reading = Live(1);
    set.AppendReading(reading, "t");
    const recordings::RecordingId id = set.recordings().front()->id;
    set.setTitle(id, "bench.mLog");
    EXPECT_EQ(recover(store.text(id)).title, "bench.mLog");
}

// A full disk or a folder made read-only loses nothing while the program
// runs: the journal keeps every whole record it took, the points it could not
// take wait and are written, in order, once space is back; each change is told once.
TEST_F(Journals, PointsAJournalCannotTakeWaitUntilItTakesThemAgain) {
    std::vector<recordings::JournalNotice> notices;
    recordings::JournalKeeper told(
        store, [&](const recordings::JournalNotice& notice) { notices.push_back(notice); });
    set.removeObserver(keeper);
    set.addObserver(told);
    set.start();
    const recordings::RecordingId id = set.recordings().front()->id;
    auto record = [&](int count) {
        for (int i = 0; i < count; ++i) {
            protocol::Reading reading = Live(static_cast<float>(i));
            set.AppendReading(reading, "t" + std::to_string(i));
        }
    };
    record(2);
    store.space = 0;  // the disk is full
    record(3);
    EXPECT_FALSE(told.hasJournal(id));
    EXPECT_EQ(recover(store.text(id)).points, 2u);  // what it holds stays readable
    EXPECT_EQ(told.status(id).points_stored, 2u);
    EXPECT_EQ(told.status(id).points_waiting, 3u);
    told.syncJournals();  // still full: tried again, told no more
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, recordings::JournalNotice::Kind::Behind);
    EXPECT_NE(notices[0].message.find("holds 2 points"), std::string::npos) << notices[0].message;

    store.space = static_cast<std::size_t>(-1);  // space is back
    told.syncJournals();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].kind, recordings::JournalNotice::Kind::CaughtUp);
    EXPECT_TRUE(told.hasJournal(id));
    const recordings::RecoveredJournal recovered = recover(store.text(id));
    EXPECT_EQ(recovered.points, 5u);
    EXPECT_FALSE(recovered.torn);
    EXPECT_EQ(recordings::WriteMlog(recovered.doc),
              recordings::WriteMlog(set.recordings().front()->doc));
}

TEST(JournalFailures, AJournalThatCannotBeMadeIsToldOnceAndMadeWithAllPointsLater) {
    FakeFlags flags;
    recordings::RecordingSet set{flags};
    MemoryStore store;
    store.refuse_create = true;
    std::vector<recordings::JournalNotice> notices;
    recordings::JournalKeeper keeper(
        store, [&](const recordings::JournalNotice& notice) { notices.push_back(notice); });
    set.addObserver(keeper);
    set.start();
    for (int i = 0; i < 3; ++i) {
        protocol::Reading reading = Live(1);
        set.AppendReading(reading, "t");
    }
    const recordings::RecordingId id = set.recordings().front()->id;
    EXPECT_EQ(set.recordings().front()->doc.list0().size(), 3u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, recordings::JournalNotice::Kind::NotCreated);
    EXPECT_FALSE(keeper.status(id).exists);
    keeper.syncJournals();
    EXPECT_EQ(notices.size(), 1u);

    store.refuse_create = false;
    keeper.syncJournals();
    std::istringstream made(store.text(id));
    EXPECT_EQ(recordings::ReadJournal(made).points, 3u);
    set.close(id);
    EXPECT_EQ(store.removed, std::vector<recordings::RecordingId>{id});
}

// On a real file system a write that fails half way (a full disk) is taken
// back, so the file ends with a whole record and later records stay readable.
TEST(DirectoryJournals, AFailedWriteLeavesOnlyWholeRecords) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-journal-full-test";
    std::filesystem::remove_all(dir);
    recordings::DirectoryJournalStore store(dir, "9");
    auto file = store.create(1);
    ASSERT_TRUE(file->append("meterdesk-journal\t1\nT\tx\tlive\n"));
    // /dev/full is not at hand for a file of our own: a file size limit makes
    // the same short write and ENOSPC-like failure.
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 40;
    ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_FALSE(file->append(std::string(30, 'P') + "\n"));
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(file->error().empty());
    EXPECT_EQ(std::filesystem::file_size(store.pathOf(1)), 29u);  // the records before
    ASSERT_TRUE(file->append("P\n"));
    std::ifstream in(store.pathOf(1));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "meterdesk-journal\t1\nT\tx\tlive\nP\n");
    std::filesystem::remove_all(dir);
}

TEST(DirectoryJournals, FilesAreCreatedFoundAndRemoved) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-journal-test";
    std::filesystem::remove_all(dir);
    recordings::DirectoryJournalStore store(dir, "42");
    store.create(3)->append(recordings::JournalOpeningRecords("x", false));
    EXPECT_EQ(recordings::FindJournals(dir),
              std::vector<std::filesystem::path>{dir / "42-3.journal"});
    store.remove(3);
    EXPECT_TRUE(recordings::FindJournals(dir).empty());
    EXPECT_TRUE(recordings::FindJournals(dir / "missing").empty());
    std::filesystem::remove_all(dir);
}

// The writer's process id is the number between the last two dashes.
TEST(JournalFiles, TheWriterIsNamedInTheFileName) {
    EXPECT_EQ(recordings::JournalPrefix("meterdesk", 4711), "meterdesk-4711");
    const std::pair<const char*, std::optional<long long>> cases[] = {
        {"meterdesk-4711-3.journal", 4711},
        {"run-2-88-1.journal", 88},      // a recording named "run-2" by the CLI
        {"42-3.journal", std::nullopt},  // no program name before the id
        {"meterdesk-x-3.journal", std::nullopt},
        {"meterdesk-1234567890-3.journal", std::nullopt},  // not a process id
        {"journal", std::nullopt},
    };
    for (const auto& [name, process] : cases) {
        EXPECT_EQ(recordings::JournalWriterProcess(name), process) << name;
    }
}

// Whether a journal is still written is told by its writer's lock, not by
// the process id in its name: a journal named after a running process (here
// this one) whose writer has ended is offered; one whose writer holds it open
// is not, until the writer lets go.
TEST(JournalFiles, AJournalIsBeingWrittenWhileItsWriterHoldsIt) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-journal-files-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string alive_pid = std::to_string(::getpid());
    std::ofstream(dir / ("meterdesk-" + alive_pid + "-1.journal")) << "x";  // a writer gone
    recordings::DirectoryJournalStore store(dir, "meterdesk-" + alive_pid);
    auto written = store.create(2);
    EXPECT_TRUE(recordings::JournalBeingWritten(store.pathOf(2)));
    EXPECT_EQ(recordings::UnfinishedJournals(dir),
              std::vector<std::filesystem::path>{dir / ("meterdesk-" + alive_pid + "-1.journal")});
    written.reset();  // the writer ends
    EXPECT_FALSE(recordings::JournalBeingWritten(store.pathOf(2)));
    EXPECT_EQ(recordings::UnfinishedJournals(dir).size(), 2u);
    std::filesystem::remove_all(dir);
}

// A journal is the user's data: readable by its owner alone, made new, never
// written through a link planted at its name, and never over an earlier
// journal of the same name, which stays to be recovered.
TEST(DirectoryJournals, AJournalIsMadeNewAndPrivate) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-journal-private-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "target") << "not to be touched";
    std::filesystem::create_symlink(dir / "target", dir / "run-7-1.journal");
    std::ofstream(dir / "run-7-2.journal") << "an earlier run's journal";
    recordings::DirectoryJournalStore store(dir, "run-7");
    for (const recordings::RecordingId id : {1, 2}) {
        ASSERT_TRUE(store.create(id)->append("x"));
        const std::filesystem::path path = store.pathOf(id);
        EXPECT_EQ(path, dir / ("run-7-" + std::to_string(id) + "~2.journal"));
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    std::ifstream target(dir / "target");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "not to be touched");
    std::ifstream earlier(dir / "run-7-2.journal");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier run's journal");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace md
