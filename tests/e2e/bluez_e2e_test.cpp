// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end through the computer's own Bluetooth stack: a private D-Bus bus
// (dbus-daemon), meterdesk-sim --bluez on it as BlueZ, and meterdesk-cli with
// --adapter going through Qt Bluetooth, no serial port anywhere.
#include "cli_run.h"
#include "simulated_bluez.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

#include <string>

namespace {

using md::e2e::CliRun;
using md::e2e::Json;
using md::e2e::RunCli;
using md::e2e::SimulatedBluez;

constexpr char kMeter[] = "c4:be:84:21:5a:10";
constexpr char kOtherDevice[] = "3c:71:bf:02:9e:58";  // the simulator's beacon

// `command` through the adapter hci0 to `mac`.
QStringList Through(const QString& command, const QTemporaryDir& dir, const QString& mac,
                    const QStringList& more) {
    return QStringList{command,
                       "--adapter",
                       "hci0",
                       "--address",
                       mac,
                       "--settings",
                       dir.filePath("MultipleSetInfo.ini")} +
           more;
}

TEST(BluezEndToEnd, ScanListsTheMeterAdvertisingThroughTheAdapter) {
    const SimulatedBluez bluez({});
    ASSERT_EQ(bluez.first_line.value("adapter", ""), "hci0");
    QTemporaryDir dir;
    const CliRun scan = RunCli({"scan", "--adapter", "hci0", "--seconds", "1", "--settings",
                                dir.filePath("MultipleSetInfo.ini")});
    ASSERT_EQ(scan.exit_code, 0) << scan.errors;
    const std::vector<Json> devices = scan.events("device");
    ASSERT_EQ(devices.size(), 2u) << "each advertising device once";
    bool meter_listed = false;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].at("id"), i);
        EXPECT_LT(devices[i].at("rssi").get<int>(), 0);
        if (devices[i].at("mac") == kMeter) {
            EXPECT_EQ(devices[i].at("name"), "MeterSim");
            meter_listed = true;
        }
    }
    EXPECT_TRUE(meter_listed);
}

// The meter drops the link 4 s after each connect: the reconnect brings it
// back and the one live recording goes on.
TEST(BluezEndToEnd, RecordsLiveReadingsAndGoesOnAfterADroppedLink) {
    const SimulatedBluez bluez({"--disconnect-after", "4"});
    QTemporaryDir dir;
    const CliRun run =
        RunCli({"record", "--adapter", "hci0", "--address", kMeter, "--seconds", "14", "--out",
                dir.filePath("run.mLog"), "--settings", dir.filePath("MultipleSetInfo.ini")},
               40000);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    for (const Json& line : run.events("link")) {
        EXPECT_EQ(line.value("link", ""), "bluez") << line.dump();
    }
    const int connected = run.linkState("connected");
    const int lost = run.linkState("lost", static_cast<std::size_t>(connected + 1));
    const int again = run.linkState("connected", static_cast<std::size_t>(lost + 1));
    ASSERT_GE(connected, 0);
    ASSERT_GT(lost, connected);
    ASSERT_GT(again, lost) << "the link came back";
    EXPECT_GE(run.linkState("reconnecting", static_cast<std::size_t>(lost)), lost);
    const std::vector<Json> summary = run.events("summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_GE(summary[0].at("reconnects").get<int>(), 1);
    const std::vector<Json> saved = run.events("saved");
    ASSERT_EQ(saved.size(), 1u) << "one recording across the drop";
    EXPECT_GE(saved[0].at("points").get<int>(), 10);
    EXPECT_EQ(saved[0].at("function"), "VDC");
}

// Logger requests and block acknowledges go out as writes to FFF1; the groups
// come back as notifications.
TEST(BluezEndToEnd, DownloadsTheLoggerThroughCommandWrites) {
    const SimulatedBluez bluez({"--scenario", "logger"});
    QTemporaryDir dir;
    const CliRun run =
        RunCli(Through("logger", dir, kMeter, {"--out", dir.filePath("out")}), 60000);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    QFile file(dir.filePath("out/groups.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json groups = Json::parse(file.readAll().toStdString());
    ASSERT_EQ(groups.size(), 4u);
    for (const Json& group : groups) {
        EXPECT_GT(group.at("data_points").get<int>(), 0) << group.dump();
        EXPECT_TRUE(QFile::exists(dir.filePath("out/" + QString::fromStdString(group.at("file")))));
    }
}

TEST(BluezEndToEnd, ScopeCapturesArriveThroughNotifications) {
    const SimulatedBluez bluez({"--scenario", "scope"});
    QTemporaryDir dir;
    const CliRun run = RunCli(Through("monitor", dir, kMeter, {"--seconds", "6"}), 30000);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_FALSE(run.events("scope_mode").empty());
    EXPECT_FALSE(run.events("waveform_frame").empty());
}

struct Refusal {
    const char* name;
    QStringList simulator;  // empty with bluez false: nothing owns org.bluez
    bool bluez;
    const char* adapter;
    const char* address;
    QStringList more;  // further options of record
    const char* says;
};

// Each fails with its own message and exit status 1, without hanging.
TEST(BluezEndToEnd, EachReasonTheLinkCannotBeMadeIsSaid) {
    const Refusal cases[] = {
        {"BlueZ not running", {}, false, "hci0", kMeter, {}, "BlueZ) is not running"},
        {"no adapter", {"--no-adapter"}, true, "hci0", kMeter, {}, "no Bluetooth adapter"},
        {"adapter off", {"--adapter-off"}, true, "hci0", kMeter, {}, "hci0 is switched off"},
        {"policy refuses", {"--refuse-access"}, true, "hci0", kMeter, {}, "refused this user"},
        {"another adapter", {}, true, "hci1", kMeter, {}, "no Bluetooth adapter hci1"},
        {"not the meter", {}, true, "hci0", kOtherDevice, {}, "not the meter"},
        {"not found", {}, true, "hci0", "11:22:33:44:55:66", {}, "was not found through hci0"},
        {"BlueZ silent",
         {"--no-answer", "GetManagedObjects"},
         true,
         "hci0",
         kMeter,
         {},
         "(BlueZ) did not answer within 5 s"},
        {"discovery unanswered",
         {"--no-answer", "StartDiscovery"},
         true,
         "hci0",
         kMeter,
         {},
         "did not start discovering devices on hci0"},
        {"connect refused",
         {"--fail-connect"},
         true,
         "hci0",
         kMeter,
         {"--no-reconnect"},
         "Could not connect"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const SimulatedBluez bluez(c.simulator, c.bluez);
        QTemporaryDir dir;
        const QStringList arguments = QStringList{"record",
                                                  "--adapter",
                                                  c.adapter,
                                                  "--address",
                                                  c.address,
                                                  "--seconds",
                                                  "30",
                                                  "--out",
                                                  dir.filePath("x.mLog"),
                                                  "--settings",
                                                  dir.filePath("MultipleSetInfo.ini")} +
                                      c.more;
        const CliRun run = RunCli(arguments, 25000);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    }
}

// BlueZ answers the program's own check, then nothing more: Qt Bluetooth
// waits 25 s for each answer on the link's thread. Ctrl+C still ends the
// command within a second or so, saying why it did not wait for the link.
TEST(BluezEndToEnd, CtrlCEndsTheCommandWhileBluezDoesNotAnswer) {
    const SimulatedBluez bluez({"--no-answer", "GetManagedObjects@2"});
    QTemporaryDir dir;
    QProcess cli;
    cli.start(MD_CLI_PROGRAM, Through("monitor", dir, kMeter, {}));
    ASSERT_TRUE(cli.waitForStarted());
    QThread::sleep(3);
    QElapsedTimer stopping;
    stopping.start();
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_LT(stopping.elapsed(), 2500);
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(cli.readAllStandardError().contains("did not close within"));
}

}  // namespace
