// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a `record` run: a run never mixes with an earlier run of its
// name, a folder it cannot write is found before it starts, full recordings
// are saved and let go as the run goes on, and what cannot be saved is named
// with exactly what its journal holds.
#include "cli/cli_common.h"
#include "cli/record_output.h"
#include "cli/record_saving.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/mlog_archive.h"
#include "recording_events.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace md::test {
namespace {

namespace fs = std::filesystem;

class RecordFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void touch(const std::string& name) { std::ofstream(dir_ / name) << "earlier"; }

    // `count` live readings of one function into the recording set.
    void record(int count) {
        for (int i = 0; i < count; ++i) {
            protocol::Reading reading;
            reading.function = "VDC";
            reading.unit = "V";
            reading.value = static_cast<float>(i % 100);
            reading.ol_value = 600;
            reading.decimals = 3;
            set_.AppendReading(reading, "2026/12/18 06:00:00");
            saving_.saveFinished();
        }
    }

    fs::path dir_ =
        fs::temp_directory_path() / ("meterdesk-record-files-" + std::to_string(::getpid()));
    FakeFlags flags_;
    recordings::RecordingSet set_{flags_};
    cli::RecordOutput output_{dir_ / "r.mLog"};
    cli::RecordSaving saving_{set_, nullptr, output_};
};

TEST_F(RecordFiles, ARunOfTheSameNameIsRefusedUnlessItIsOverwritten) {
    struct Case {
        std::vector<std::string> existing;
        bool refused;
    };
    const Case cases[] = {
        {{}, false},
        {{"r.mLog"}, true},
        {{"r-3.mLog"}, true},  // a continuation left by an earlier run
        {{"r-x.mLog", "rr.mLog", "r.csv", "r-2.csv", "r-.mLog"}, false},  // other names
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const std::string& name : c.existing) {
            touch(name);
        }
        cli::RecordOutput output(dir_ / "r.mLog");
        if (c.refused) {
            EXPECT_THROW(output.check(false), cli::InputError) << c.existing.front();
        } else {
            EXPECT_NO_THROW(output.check(false));
        }
        EXPECT_NO_THROW(output.check(true));
    }
}

TEST_F(RecordFiles, OverwritingLeavesTheNameToTheNewRunAlone) {
    for (const char* name : {"r.mLog", "r-2.mLog", "r-3.mLog", "r-4.mLog"}) {
        touch(name);
    }
    output_.check(true);
    set_.start();
    record(recordings::RecordingSet::kMaxLivePoints + 5);
    saving_.saveAll();
    EXPECT_EQ(output_.saved(), 2);
    EXPECT_EQ(recordings::LoadMlogFile((dir_ / "r-2.mLog").string()).list0().size(), 5u);
    EXPECT_FALSE(fs::exists(dir_ / "r-3.mLog"));
    EXPECT_FALSE(fs::exists(dir_ / "r-4.mLog"));
}

TEST_F(RecordFiles, AFolderThatCannotBeWrittenIsFoundBeforeTheRun) {
    touch("a-file");
    for (const fs::path& out :
         {dir_ / "missing" / "r.mLog", dir_ / "a-file" / "r.mLog", fs::path("/proc/r.mLog")}) {
        cli::RecordOutput output(out);
        try {
            output.check(false);
            ADD_FAILURE() << out << " was taken";
        } catch (const cli::InputError& error) {
            EXPECT_NE(std::string(error.what()).find(out.parent_path().string()), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);  // nothing left behind
}

// A run of any length holds one recording in memory: each full one is
// written and let go as soon as the next takes over.
TEST_F(RecordFiles, FullRecordingsAreSavedAndLetGoAsTheRunGoesOn) {
    output_.check(false);
    set_.start();
    constexpr int kFull = static_cast<int>(recordings::RecordingSet::kMaxLivePoints);
    record(2 * kFull + 7);
    EXPECT_EQ(set_.recordings().size(), 1u);
    EXPECT_EQ(output_.saved(), 2);
    EXPECT_EQ(recordings::LoadMlogFile((dir_ / "r.mLog").string()).list0().size(),
              static_cast<std::size_t>(kFull));
    EXPECT_EQ(recordings::LoadMlogFile((dir_ / "r-2.mLog").string()).list0().size(),
              static_cast<std::size_t>(kFull));
    EXPECT_EQ(saving_.pointsRecorded(), static_cast<std::size_t>(2 * kFull + 7));
    saving_.saveAll();
    EXPECT_EQ(recordings::LoadMlogFile((dir_ / "r-3.mLog").string()).list0().size(), 7u);
    EXPECT_TRUE(set_.recordings().empty());
}

// Journals on a disk that is full after the first write.
struct SmallDisk : recordings::JournalStore {
    struct File : recordings::JournalFile {
        int* writes_left;
        explicit File(int* left) : writes_left(left) {}
        bool append(std::string_view) override { return (*writes_left)-- > 0; }
    };
    int writes_left = 1;
    std::unique_ptr<recordings::JournalFile> create(recordings::RecordingId) override {
        return std::make_unique<File>(&writes_left);
    }
    void remove(recordings::RecordingId) override {}
    std::string nameOf(recordings::RecordingId) const override { return "r-1.journal"; }
};

TEST_F(RecordFiles, WhatCannotBeSavedIsNamedWithWhatItsJournalHolds) {
    SmallDisk disk;
    recordings::JournalKeeper journals(disk);
    cli::RecordOutput unwritable(dir_ / "gone" / "r.mLog");  // its folder went away
    for (const bool journaled : {true, false}) {
        recordings::RecordingSet set(flags_);
        if (journaled) {
            set.addObserver(journals);
        }
        cli::RecordSaving saving(set, journaled ? &journals : nullptr, unwritable);
        set.start();
        for (int i = 0; i < 5; ++i) {
            protocol::Reading reading;
            reading.function = "VDC";
            reading.unit = "V";
            reading.ol_value = 600;
            set.AppendReading(reading, "t");  // the first point is written, the rest wait
        }
        try {
            saving.saveAll();
            ADD_FAILURE() << "saved to a missing folder";
        } catch (const cli::Failure& failure) {
            const std::string text = failure.what();
            EXPECT_NE(text.find(unwritable.folder().string()), std::string::npos) << text;
            EXPECT_NE(text.find(journaled ? "\"r-1.journal\" holds 1 of its 5 points; the other "
                                            "4 are lost"
                                          : "had no journal: its 5 points are lost"),
                      std::string::npos)
                << text;
        }
    }
}

}  // namespace
}  // namespace md::test
