// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli record against the in-process simulated meter: the recording
// time counts from the first reading, a meter that never answers ends with an
// error, and a run killed outright leaves a journal that `recover` turns into
// the recording.
#include "cli_runner.h"
#include "core/recordings/mlog_archive.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>

namespace md::test {
namespace {

namespace fs = std::filesystem;

class RecordCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("meterdesk-record-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string quoted(const fs::path& path) const { return "'" + path.string() + "'"; }

    fs::path dir_;
};

TEST_F(RecordCommand, TheRecordingTimeStartsWithTheRecording) {
    const fs::path out = dir_ / "run.mLog";
    const CliResult run = RunCli("record --demo --seconds 2 --out " + quoted(out));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("\"state\":\"started\""), std::string::npos) << run.out;
    ASSERT_TRUE(fs::exists(out)) << "connecting took longer than the recording time";
    // Two readings a second for two seconds, give or take one at each end.
    EXPECT_GE(recordings::LoadMlogFile(out.string()).list0().size(), 2u);
}

TEST_F(RecordCommand, AMeterThatNeverAnswersEndsWithAnError) {
    const fs::path out = dir_ / "none.mLog";
    const CliResult run =
        RunCli("record --demo --seconds 2 --connect-timeout 1 --out " + quoted(out));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("--connect-timeout"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(RecordCommand, ALostLinkIsConnectedAgainAndRecordingGoesOn) {
    // The simulated link drops eight seconds after every connect; the ten
    // seconds after the drop leave room for the loss to be noticed and the
    // reconnect to finish on a loaded machine.
    const fs::path out = dir_ / "gap.mLog";
    const CliResult run =
        RunCli("record --demo --demo-drop-after 8 --seconds 18 --out " + quoted(out));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> lines = run.lines();
    const auto at = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    const auto reconnecting = at(R"({"event":"link","state":"reconnecting","attempt":1})");
    ASSERT_LT(reconnecting, static_cast<long>(lines.size())) << run.out;
    EXPECT_LT(at(R"({"event":"link","state":"lost"})"), reconnecting);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), R"({"event":"link","state":"connected"})"), 2)
        << run.out;
    // One recording: the readings before the loss and after the reconnect.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("saved") != l.npos; }),
              1);
    EXPECT_FALSE(fs::exists(dir_ / "gap-2.mLog"));
}

// Where the run cannot write, it says so before connecting; a run of the
// same name is never replaced or mixed with unasked.
TEST_F(RecordCommand, WhereItCannotWriteOrWouldMixRunsItEndsBeforeConnecting) {
    const CliResult missing =
        RunCli("record --demo --seconds 30 --out " + quoted(dir_ / "missing" / "r.mLog"));
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_NE(missing.err.find((dir_ / "missing").string()), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");  // not even connected

    for (const char* name : {"r.mLog", "r-2.mLog"}) {
        std::ofstream(dir_ / name) << "an earlier run";
    }
    const CliResult again = RunCli("record --demo --seconds 30 --out " + quoted(dir_ / "r.mLog"));
    EXPECT_EQ(again.exit_code, 2);
    EXPECT_NE(again.err.find("--overwrite"), std::string::npos) << again.err;
    EXPECT_EQ(ReadWholeFile(dir_ / "r.mLog"), "an earlier run");

    const CliResult replaced =
        RunCli("record --demo --seconds 2 --overwrite --out " + quoted(dir_ / "r.mLog"));
    ASSERT_EQ(replaced.exit_code, 0) << replaced.err;
    EXPECT_GE(recordings::LoadMlogFile((dir_ / "r.mLog").string()).list0().size(), 2u);
    EXPECT_FALSE(fs::exists(dir_ / "r-2.mLog"));
}

// A disk that fills up (here a file size limit, which fails writes the same
// way) loses nothing the messages do not name: the journal keeps whole
// records that `recover` reads, and the message counts what it holds.
TEST_F(RecordCommand, AFullDiskLosesNothingTheMessagesDoNotName) {
    const CliResult run = RunCli("record --demo --seconds 4 --out " + quoted(dir_ / "r.mLog"), "",
                                 "trap '' XFSZ; prlimit --fsize=700 ");
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("cannot write the journal"), std::string::npos) << run.out;
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(run.err, counts,
                                  std::regex("holds ([0-9]+) of its ([0-9]+) points; the other "
                                             "([0-9]+) are lost")))
        << run.err;
    const CliResult list = RunCli("recover --list " + quoted(dir_));
    ASSERT_EQ(list.lines().size(), 1u) << list.out;
    const nlohmann::json journal = nlohmann::json::parse(list.lines()[0]);
    EXPECT_EQ(journal["points"].get<int>(), std::stoi(counts[1])) << list.out;
    EXPECT_FALSE(journal["torn"].get<bool>());
    EXPECT_GT(std::stoi(counts[1]), 0);
    EXPECT_EQ(std::stoi(counts[1]) + std::stoi(counts[3]), std::stoi(counts[2]));
}

// `record --demo --out out` in a child process writing its output to `log`;
// true once its recording has started.
pid_t StartRecording(const std::string& out, const std::string& log) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string command =
            std::string("exec '") + MD_CLI + "' record --demo --out " + out + " >" + log + " 2>&1";
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

bool WaitUntilStarted(const fs::path& log) {
    // Recording starts after the connect.
    for (int i = 0; i < 300; ++i) {
        if (ReadWholeFile(log).find("\"state\":\"started\"") != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Records `seconds` in a child run writing to `out` and `log`, then sends it
// `signal`; returns the child's wait status, or nothing when it never started
// recording.
std::optional<int> RecordThenSignal(const std::string& out, const fs::path& log, int seconds,
                                    int signal) {
    const pid_t child = StartRecording(out, "'" + log.string() + "'");
    if (child < 0) {
        return std::nullopt;
    }
    const bool started = WaitUntilStarted(log);
    if (started) {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
    ::kill(child, started ? signal : SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return started ? std::optional<int>(status) : std::nullopt;
}

// Asked to stop by Ctrl+C, by the system (SIGTERM) or by its terminal
// closing (SIGHUP), a run ends normally and saves what it recorded.
TEST_F(RecordCommand, ARunAskedToStopBySignalSavesItsRecording) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path out = dir_ / ("stopped-" + std::to_string(signal) + ".mLog");
        const fs::path log = dir_ / ("log-" + std::to_string(signal));
        const std::optional<int> status = RecordThenSignal(quoted(out), log, 2, signal);
        ASSERT_TRUE(status) << ReadWholeFile(log);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ReadWholeFile(log);
        ASSERT_TRUE(fs::exists(out)) << ReadWholeFile(log);
        EXPECT_GE(recordings::LoadMlogFile(out.string()).list0().size(), 2u);
    }
}

TEST_F(RecordCommand, AKilledRunIsRecoveredFromItsJournal) {
    const fs::path out = dir_ / "killed.mLog";
    const fs::path log = dir_ / "log";
    // Three seconds of readings.
    ASSERT_TRUE(RecordThenSignal(quoted(out), log, 3, SIGKILL)) << ReadWholeFile(log);
    EXPECT_FALSE(fs::exists(out));

    const CliResult list = RunCli("recover --list " + quoted(dir_));
    ASSERT_EQ(list.exit_code, 0) << list.err;
    ASSERT_EQ(list.lines().size(), 1u) << list.out;
    fs::path journal;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().extension() == ".journal") {
            journal = entry.path();
        }
    }
    ASSERT_FALSE(journal.empty());
    const fs::path recovered = dir_ / "recovered.mLog";
    const CliResult take = RunCli("recover --out " + quoted(recovered) + " " + quoted(journal));
    ASSERT_EQ(take.exit_code, 0) << take.err;
    // Two readings a second for three seconds, less the last second at most.
    EXPECT_GE(recordings::LoadMlogFile(recovered.string()).list0().size(), 4u);
}

}  // namespace
}  // namespace md::test
