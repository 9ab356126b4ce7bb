// SPDX-License-Identifier: GPL-3.0-or-later
// The logger download end to end: meterdesk-sim's data logger on a
// pseudo-terminal, meterdesk-cli logger through the real serial code.
#include "simulated_dongle.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

using Json = nlohmann::json;

// meterdesk-sim with the logger scenario and these further options.
struct Simulated : md::e2e::SimulatedDongle {
    explicit Simulated(const QStringList& arguments)
        : SimulatedDongle(QStringList{"--scenario", "logger"} + arguments) {}
};

struct Download {
    int exit_code = -1;
    std::string errors;
    Json groups;  // groups.json
};

Download RunLogger(const Simulated& sim, const QTemporaryDir& dir, const QStringList& extra = {}) {
    QProcess cli;
    cli.start(MD_CLI_PROGRAM,
              QStringList{"logger", "--port", sim.port, "--mac", sim.mac, "--out",
                          dir.filePath("out"), "--settings", dir.filePath("MultipleSetInfo.ini")} +
                  extra);
    Download run;
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        cli.waitForFinished();
        ADD_FAILURE() << "meterdesk-cli logger did not finish";
        return run;
    }
    run.exit_code = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.errors = cli.readAllStandardError().toStdString();
    QFile file(dir.filePath("out/groups.json"));
    if (file.open(QIODevice::ReadOnly))
        run.groups = Json::parse(file.readAll().toStdString());
    return run;
}

bool Exists(const QTemporaryDir& dir, const std::string& name) {
    return QFile::exists(dir.filePath("out/" + QString::fromStdString(name)));
}

// The meter's word on a group (here: its start date has day and month 0)
// reaches the command's output, as the desktop program shows it in a box.
TEST(LoggerEndToEnd, TheMetersMessagesAreTold) {
    Simulated sim({"--seed", "3", "--logger-undated"});
    ASSERT_FALSE(sim.port.isEmpty());
    QTemporaryDir dir;
    const Download run = RunLogger(sim, dir);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_NE(run.errors.find("logger: The datatime is wrong"), std::string::npos) << run.errors;
}

TEST(LoggerEndToEnd, EveryGroupIsSavedAsARecording) {
    Simulated sim({"--seed", "3"});
    ASSERT_FALSE(sim.port.isEmpty());
    QTemporaryDir dir;
    const Download run = RunLogger(sim, dir);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    ASSERT_EQ(run.groups.size(), 4u);
    for (const Json& group : run.groups) {
        const std::string file = group.at("file").get<std::string>();
        EXPECT_TRUE(Exists(dir, file)) << file;
        EXPECT_EQ(
            file.rfind("group_" + std::to_string(group.at("record_address").get<int>()) + "_", 0),
            0u);
    }
    EXPECT_NE(run.errors.find("block 3/3"), std::string::npos) << run.errors;
}

TEST(LoggerEndToEnd, SilentLinkNamesTheGroupsNotFetchedAndKeepsTheOthers) {
    // The meter goes silent in the middle of the download and stays silent.
    Simulated sim({"--seed", "3", "--stall-after", "6.0", "--stall-for", "600"});
    ASSERT_FALSE(sim.port.isEmpty());
    QTemporaryDir dir;
    const Download run = RunLogger(sim, dir, {"--idle", "4"});
    ASSERT_EQ(run.exit_code, 1) << run.errors;
    const std::size_t named = run.errors.find("groups not fetched (record address):");
    ASSERT_NE(named, std::string::npos) << run.errors;

    std::set<int> not_fetched;
    std::size_t at = run.errors.find(':', named) + 1;
    while (at < run.errors.size() && run.errors[at] != '\n') {
        std::size_t end = 0;
        not_fetched.insert(std::stoi(run.errors.substr(at), &end));
        at += end;
    }
    ASSERT_FALSE(not_fetched.empty());
    ASSERT_EQ(run.groups.size(), 4u);
    for (const Json& group : run.groups) {
        const int address = group.at("record_address").get<int>();
        if (not_fetched.count(address)) {
            EXPECT_TRUE(group.at("file").is_null()) << address;
        } else {
            ASSERT_TRUE(group.at("file").is_string()) << address;
            EXPECT_TRUE(Exists(dir, group.at("file").get<std::string>())) << address;
        }
    }
}

TEST(LoggerDecode, CapturedDownloadPrintsGroupsInRequestOrderAndEnds) {
    // Two groups (address 1 resistance, address 2 frequency) as the meter answered them.
    QProcess cli;
    cli.start(MD_CLI_PROGRAM, {"decode", "--hex", "--download-logger",
                               QString(MD_FIXTURES) + "/logger_two_groups.hex"});
    ASSERT_TRUE(cli.waitForFinished(10000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    std::vector<std::string> order;
    std::vector<Json> groups;
    for (const QByteArray& line : cli.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const Json j = Json::parse(line.toStdString());
        const std::string event = j.at("event");
        order.push_back(event == "command" ? j.at("bytes").get<std::string>() : event);
        if (event == "logger_group")
            groups.push_back(j);
    }
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].at("record_address"), 2);
    EXPECT_EQ(groups[0].at("points").at(0).at("unit"), "KHZ");
    EXPECT_EQ(groups[0].at("points").at(0).at("value"), 0.6);
    EXPECT_EQ(groups[1].at("record_address"), 1);
    EXPECT_EQ(groups[1].at("points").at(0).at("unit"), "KΩ");
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), "b09500b1");
    EXPECT_EQ(order[order.size() - 2], "b0a000b1");
    EXPECT_EQ(order.back(), "logger_done");
}

}  // namespace
