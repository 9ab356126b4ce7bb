// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli recover: journals a running program still writes are neither
// listed nor taken, and one unreadable journal does not stop the others.
#include "cli_runner.h"
#include "core/protocol/reading.h"
#include "core/recordings/journal.h"
#include "core/recordings/zerip_doc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace md::test {
namespace {

namespace fs = std::filesystem;

class RecoverCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("meterdesk-recover-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A readable journal of three points, as a program writing it leaves it.
    fs::path writeJournal(const std::string& name) {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        recordings::JournalWriter writer(out, "bench", false);
        recordings::CMyZeripDoc doc;
        protocol::Reading reading;
        reading.ol_value = 1000;
        for (int i = 0; i < 3; ++i) {
            doc.AddPoint(0, "V", i, "t", "VDC", i * 2.0, 0, reading);
            writer.append(0, doc.list0().back(), doc);
        }
        return path;
    }

    std::string quoted(const fs::path& path) const { return "'" + path.string() + "'"; }

    fs::path dir_;
};

// This test process stands for the running program: its journal stays put.
// A journal is being written while its writer holds its lock (this test
// process takes it here); the process id in a name says nothing: a journal
// named after a running process (this one) whose writer ended is recovered.
TEST_F(RecoverCommand, AJournalStillBeingWrittenIsNeitherListedNorTaken) {
    const fs::path live = writeJournal("bench-999999999-1.journal");
    const int writer = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    const fs::path ended = writeJournal("bench-" + std::to_string(::getpid()) + "-2.journal");

    const CliResult list = RunCli("recover --list " + quoted(dir_));
    EXPECT_EQ(list.exit_code, 0) << list.err;
    ASSERT_EQ(list.lines().size(), 1u) << list.out;
    EXPECT_NE(list.out.find(ended.filename().string()), std::string::npos);
    EXPECT_NE(list.err.find("1 journal(s) left out"), std::string::npos) << list.err;

    const CliResult take = RunCli("recover " + quoted(live));
    EXPECT_EQ(take.exit_code, 2);
    EXPECT_NE(take.err.find("still writing"), std::string::npos) << take.err;
    EXPECT_TRUE(fs::exists(live));
    EXPECT_FALSE(fs::exists(fs::path(live).replace_extension(".mLog")));
    ::close(writer);
}

TEST_F(RecoverCommand, AnUnreadableJournalDoesNotStopTheOthers) {
    const fs::path damaged = dir_ / "bench-999999998-1.journal";
    std::ofstream(damaged) << "not a journal\n";
    const fs::path good = writeJournal("bench-999999999-1.journal");

    const CliResult list = RunCli("recover --list " + quoted(dir_));
    EXPECT_EQ(list.exit_code, 0) << list.err;
    ASSERT_EQ(list.lines().size(), 2u) << list.out;
    EXPECT_NE(list.lines()[0].find("\"error\""), std::string::npos);
    EXPECT_NE(list.lines()[1].find("\"points\":3"), std::string::npos);

    const CliResult take = RunCli("recover " + quoted(damaged) + " " + quoted(good));
    EXPECT_EQ(take.exit_code, 2);
    EXPECT_NE(take.err.find("1 of 2 journal(s) not recovered"), std::string::npos) << take.err;
    EXPECT_TRUE(fs::exists(fs::path(good).replace_extension(".mLog")));
    EXPECT_FALSE(fs::exists(good));
    EXPECT_TRUE(fs::exists(damaged));
}

}  // namespace
}  // namespace md::test
