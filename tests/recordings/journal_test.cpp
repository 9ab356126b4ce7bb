#include "recordings/journal.h"
#include "recording_events.h"
#include "recordings/journal_files.h"
#include "recordings/journal_keeper.h"
#include "recordings/mlog_archive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace md {
namespace {

using test::FakeFlags;

Reading Live(float value, const std::string& unit = "V") {
    Reading r;
    r.function = "VDC";
    r.unit = unit;
    r.value = value;
    r.ol_value = 600;
    r.decimals = 3;
    return r;
}

// Journals kept in memory, so a test can read them back or cut them short.
struct MemoryStore : JournalStore {
    std::map<RecordingId, std::ostringstream*> open;
    std::vector<RecordingId> removed;
    std::unique_ptr<std::ostream> Create(RecordingId id) override {
        auto stream = std::make_unique<std::ostringstream>();
        open[id] = stream.get();
        return stream;
    }
    void Remove(RecordingId id) override { removed.push_back(id); }
    std::string Text(RecordingId id) { return open.at(id)->str(); }
};

class Journals : public testing::Test {
  protected:
    Journals() { set.addObserver(keeper); }

    RecoveredJournal Recover(const std::string& text) {
        std::istringstream in(text);
        return ReadJournal(in);
    }

    FakeFlags flags;
    RecordingSet set{flags};
    MemoryStore store;
    JournalKeeper keeper{store};
};

TEST_F(Journals, RecoveryRebuildsTheRecordingExactly) {
    set.Start();
    const Recording& r = *set.recordings().front();
    for (float v : {1.25f, 2000.0f, -0.1f}) {
        Reading reading = Live(v, "m\tV\\");  // texts with characters that need escaping
        set.AppendReading(reading, "1/2/25 3:4:5\n");
    }
    ASSERT_TRUE(keeper.HasJournal(r.id));
    const RecoveredJournal recovered = Recover(store.Text(r.id));
    EXPECT_EQ(recovered.title, "New File1");
    EXPECT_FALSE(recovered.statistics);
    EXPECT_FALSE(recovered.torn);
    EXPECT_EQ(recovered.points, 3u);
    // Saved, the recovered recording is the file the live one would have given.
    EXPECT_EQ(WriteMlog(recovered.doc), WriteMlog(r.doc));
    EXPECT_EQ(recovered.doc.stat_unit, r.doc.stat_unit);
    EXPECT_EQ(recovered.doc.included, r.doc.included);
}

TEST_F(Journals, SavedReadingsAreJournaledWithTheirSubPoints) {
    Reading r = Live(1);
    r.sub1_value = 2;
    set.StoreSavedReading(2, "T", r);
    const Recording& s = *set.recordings().front();
    const RecoveredJournal recovered = Recover(store.Text(s.id));
    EXPECT_TRUE(recovered.statistics);
    EXPECT_EQ(recovered.doc.point_lists[1], s.doc.point_lists[1]);
    EXPECT_EQ(WriteMlog(recovered.doc), WriteMlog(s.doc));
}

TEST_F(Journals, ACutLastRecordIsIgnored) {
    set.Start();
    for (float v : {1.0f, 2.0f}) {
        Reading reading = Live(v);
        set.AppendReading(reading, "t");
    }
    const std::string text = store.Text(set.recordings().front()->id);
    const std::size_t last_point = text.rfind("\nP\t") + 1;
    const RecoveredJournal cut = Recover(text.substr(0, last_point + 12));
    EXPECT_TRUE(cut.torn);
    EXPECT_EQ(cut.points, 1u);
    EXPECT_EQ(cut.doc.count, 1);
    EXPECT_EQ(cut.doc.sum, 1);

    // A point whose statistics record was lost still counts.
    const RecoveredJournal no_stats = Recover(text.substr(0, text.rfind("S\t")));
    EXPECT_EQ(no_stats.points, 2u);
    EXPECT_EQ(no_stats.doc.count, 2);
}

TEST_F(Journals, SomethingElseIsNotAJournal) {
    EXPECT_THROW(Recover("hello\n"), JournalError);
    EXPECT_THROW(Recover(""), JournalError);
    EXPECT_THROW(Recover("meterdesk-journal\t1"), JournalError);  // not even one line
}

TEST_F(Journals, CloseRemovesAndSaveRemovesOnlyWhenNothingMoreCanArrive) {
    set.Start();
    Reading reading = Live(1);
    set.AppendReading(reading, "t");
    const Recording& r = *set.recordings().front();
    const RecordingId id = r.id;

    keeper.Saved(r);  // still live: the journal stays
    EXPECT_TRUE(keeper.HasJournal(id));
    set.Stop();
    keeper.Saved(r);
    EXPECT_FALSE(keeper.HasJournal(id));
    EXPECT_EQ(store.removed, std::vector<RecordingId>{id});

    set.Start();
    set.AppendReading(reading, "t");
    const RecordingId second = set.recordings().back()->id;
    set.Close(second);
    EXPECT_EQ(store.removed, (std::vector<RecordingId>{id, second}));
}

TEST_F(Journals, KeptJournalsOutliveTheirWindowsAndAreNotWrittenAgain) {
    set.Start();
    Reading reading = Live(1);
    set.AppendReading(reading, "t");
    const RecordingId id = set.recordings().front()->id;
    const std::string before = store.Text(id);

    keeper.KeepAll();  // the program ends without asking
    set.AppendReading(reading, "t");
    set.Close(id);
    EXPECT_TRUE(store.removed.empty());
    EXPECT_EQ(store.open.size(), 1u) << "no journal is started afresh";
    EXPECT_EQ(Recover(before).points, 1u);
}

TEST_F(Journals, OpenedFilesAndLoggerLoadsGetNoJournal) {
    CMyZeripDoc doc;
    doc.point_lists[0].push_back(CObData{1, "V", 0, 0, "t", "VDC", 600});
    set.OpenDocument(doc, "a.mLog");
    set.LoadPoints({CObData{1, "V", 0, 0, "t", "VDC", 600}}, 0);
    EXPECT_TRUE(store.open.empty());
}

TEST_F(Journals, RenamingIsRecorded) {
    set.Start();
    Reading reading = Live(1);
    set.AppendReading(reading, "t");
    const RecordingId id = set.recordings().front()->id;
    set.SetTitle(id, "bench.mLog");
    EXPECT_EQ(Recover(store.Text(id)).title, "bench.mLog");
}

// A store whose journals cannot be created, or whose stream fails on writing.
struct BrokenStore : JournalStore {
    bool refuse_create = true;
    std::vector<RecordingId> removed;
    std::unique_ptr<std::ostream> Create(RecordingId) override {
        if (refuse_create) {
            throw std::runtime_error("cannot create the journal");
        }
        auto stream = std::make_unique<std::ostringstream>();
        stream->setstate(std::ios::badbit);
        return stream;
    }
    void Remove(RecordingId id) override { removed.push_back(id); }
};

TEST(JournalFailures, AreReportedOnceAndRecordingGoesOn) {
    for (bool refuse_create : {true, false}) {
        FakeFlags flags;
        RecordingSet set{flags};
        BrokenStore store;
        store.refuse_create = refuse_create;
        std::vector<std::string> errors;
        JournalKeeper keeper(store, [&](const std::string& message) { errors.push_back(message); });
        set.addObserver(keeper);
        set.Start();
        for (int i = 0; i < 3; ++i) {
            Reading reading = Live(1);
            set.AppendReading(reading, "t");
        }
        EXPECT_EQ(set.recordings().front()->doc.list0().size(), 3u);
        EXPECT_EQ(errors.size(), 1u) << refuse_create;
        EXPECT_FALSE(keeper.HasJournal(set.recordings().front()->id));
        const RecordingId id = set.recordings().front()->id;
        set.Close(id);
        EXPECT_EQ(store.removed, std::vector<RecordingId>{id});  // whatever part was left
    }
}

TEST(DirectoryJournals, FilesAreCreatedFoundAndRemoved) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-journal-test";
    std::filesystem::remove_all(dir);
    DirectoryJournalStore store(dir, "42");
    {
        auto stream = store.Create(3);
        JournalWriter writer(*stream, "x", false);
    }
    EXPECT_EQ(FindJournals(dir), std::vector<std::filesystem::path>{dir / "42-3.journal"});
    store.Remove(3);
    EXPECT_TRUE(FindJournals(dir).empty());
    EXPECT_TRUE(FindJournals(dir / "missing").empty());
    std::filesystem::remove_all(dir);
}

// The writer's process id is the number between the last two dashes.
TEST(JournalFiles, TheWriterIsNamedInTheFileName) {
    EXPECT_EQ(JournalPrefix("meterdesk", 4711), "meterdesk-4711");
    const std::pair<const char*, std::optional<long long>> cases[] = {
        {"meterdesk-4711-3.journal", 4711},
        {"run-2-88-1.journal", 88},      // a recording named "run-2" by the CLI
        {"42-3.journal", std::nullopt},  // no program name before the id
        {"meterdesk-x-3.journal", std::nullopt},
        {"meterdesk-1234567890-3.journal", std::nullopt},  // not a process id
        {"journal", std::nullopt},
    };
    for (const auto& [name, process] : cases) {
        EXPECT_EQ(JournalWriterProcess(name), process) << name;
    }
}

TEST(JournalFiles, JournalsOfRunningWritersAreNotUnfinished) {
    const auto dir = std::filesystem::temp_directory_path() / "meterdesk-journal-files-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* name : {"meterdesk-10-1.journal", "meterdesk-20-1.journal", "odd.journal"})
        std::ofstream(dir / name) << "x";
    const auto running = [](long long process_id) { return process_id == 20; };
    EXPECT_EQ(
        UnfinishedJournals(dir, running),
        (std::vector<std::filesystem::path>{dir / "meterdesk-10-1.journal", dir / "odd.journal"}));
    EXPECT_TRUE(JournalWriterRunning(dir / "meterdesk-20-1.journal", running));
    // The system's answer for this very process, and for no process at all.
    EXPECT_TRUE(SystemProcessRunning(::getpid()));
    EXPECT_FALSE(SystemProcessRunning(0));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace md
