// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/journal.h"
#include "core/recordings/journal_files.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/mlog_archive.h"
#include "recording_events.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// Journals kept in memory, so a test can read them back or cut them short.
struct MemoryStore : recordings::JournalStore {
    std::map<recordings::RecordingId, std::ostringstream*> open;
    std::vector<recordings::RecordingId> removed;
    std::unique_ptr<std::ostream> create(recordings::RecordingId id) override {
        auto stream = std::make_unique<std::ostringstream>();
        open[id] = stream.get();
        return stream;
    }
    void remove(recordings::RecordingId id) override { removed.push_back(id); }
    std::vector<recordings::RecordingId> synced;
    bool sync(recordings::RecordingId id) override {
        synced.push_back(id);
        return true;
    }
    std::string text(recordings::RecordingId id) { return open.at(id)->str(); }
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

// A store whose journals cannot be created, or whose stream fails on writing.
struct BrokenStore : recordings::JournalStore {
    bool refuse_create = true;
    std::vector<recordings::RecordingId> removed;
    std::unique_ptr<std::ostream> create(recordings::RecordingId) override {
        if (refuse_create) {
            throw std::runtime_error("cannot create the journal");
        }
        auto stream = std::make_unique<std::ostringstream>();
        stream->setstate(std::ios::badbit);
        return stream;
    }
    void remove(recordings::RecordingId id) override { removed.push_back(id); }
};

TEST(JournalFailures, AreReportedOnceAndRecordingGoesOn) {
    for (bool refuse_create : {true, false}) {
        FakeFlags flags;
        recordings::RecordingSet set{flags};
        BrokenStore store;
        store.refuse_create = refuse_create;
        std::vector<std::string> errors;
        recordings::JournalKeeper keeper(
            store, [&](const std::string& message) { errors.push_back(message); });
        set.addObserver(keeper);
        set.start();
        for (int i = 0; i < 3; ++i) {
            protocol::Reading reading = Live(1);
            set.AppendReading(reading, "t");
        }
        EXPECT_EQ(set.recordings().front()->doc.list0().size(), 3u);
        EXPECT_EQ(errors.size(), 1u) << refuse_create;
        EXPECT_FALSE(keeper.hasJournal(set.recordings().front()->id));
        const recordings::RecordingId id = set.recordings().front()->id;
        set.close(id);
        EXPECT_EQ(store.removed,
                  std::vector<recordings::RecordingId>{id});  // whatever part was left
    }
}

TEST(DirectoryJournals, FilesAreCreatedFoundAndRemoved) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-journal-test";
    std::filesystem::remove_all(dir);
    recordings::DirectoryJournalStore store(dir, "42");
    {
        auto stream = store.create(3);
        recordings::JournalWriter writer(*stream, "x", false);
    }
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
        auto stream = store.create(id);
        *stream << "x";
        stream->flush();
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
