// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"
#include "simulated_dongle.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using md::e2e::CliRun;
using md::e2e::RunCli;
using Simulator = md::e2e::SimulatedDongle;

QStringList Monitor(const Simulator& sim, const QString& settings, double seconds) {
    return {
        "monitor",    "--port", sim.port, "--mac", sim.mac, "--seconds", QString::number(seconds),
        "--settings", settings};
}

TEST(LinkEndToEnd, ScanListsTheSimulatedMeterAndRemembersThePort) {
    Simulator sim({"--seed", "4"});
    ASSERT_FALSE(sim.port.isEmpty());
    QTemporaryDir dir;
    const QString settings = dir.filePath("MultipleSetInfo.ini");
    const CliRun scan =
        RunCli({"scan", "--port", sim.port, "--seconds", "2", "--settings", settings});
    ASSERT_EQ(scan.exit_code, 0) << scan.errors;
    const std::vector<Json> devices = scan.events("device");
    ASSERT_GE(devices.size(), 5u);
    int named = 0;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].at("id"), i);
        if (devices[i].at("mac") == sim.mac.toStdString()) {
            EXPECT_EQ(devices[i].at("name"), sim.name);
            ++named;
        }
    }
    EXPECT_GE(named, 5);
    const CliRun again = RunCli({"scan", "--seconds", "1", "--settings", settings});
    EXPECT_EQ(again.exit_code, 0) << "the stored port was not used: " << again.errors;
}

TEST(LinkEndToEnd, DisconnectIsReportedByTheWatchdogAndThePortOpensAgain) {
    Simulator sim({"--mode", "Basic", "--rate", "5", "--disconnect-after", "6"});
    ASSERT_FALSE(sim.port.isEmpty());
    QTemporaryDir dir;
    const QString settings = dir.filePath("MultipleSetInfo.ini");

    const CliRun first = RunCli(Monitor(sim, settings, 12.5));
    ASSERT_EQ(first.exit_code, 0) << first.errors;
    const int connected = first.linkState("connected");
    const int lost = first.linkState("lost");
    ASSERT_GE(connected, 0);
    ASSERT_GT(lost, connected);
    const std::vector<Json> readings = first.events("reading");
    ASSERT_GE(readings.size(), 3u);
    EXPECT_EQ(readings.front().at("reading").at("unit"), "VDC");
    EXPECT_TRUE(first.lines.back().at("event") == "link") << "readings after the loss";

    const CliRun second = RunCli(Monitor(sim, settings, 7));
    ASSERT_EQ(second.exit_code, 0) << second.errors;
    EXPECT_GE(second.linkState("connected"), 0);
    EXPECT_GE(second.events("reading").size(), 2u);
}

TEST(LinkEndToEnd, CorruptedStreamLosesFramesNotTheLink) {
    Simulator sim({"--mode", "Basic", "--rate", "10", "--corrupt", "0.003", "--seed", "9"});
    ASSERT_FALSE(sim.port.isEmpty());
    QTemporaryDir dir;
    const CliRun run = RunCli(Monitor(sim, dir.filePath("s.ini"), 10));
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_GE(run.linkState("connected"), 0);
    const std::vector<Json> readings = run.events("reading");
    EXPECT_GE(readings.size(), 15u);
    EXPECT_LT(readings.size(), 60u);
}

// Where the link events break their documented order, or "" when they keep it:
//   [failed (reconnecting failed)...] connected
//   [closed] lost reconnecting (failed reconnecting)... connected ...
// "closed" may come at any time; every failed attempt says why.
std::string LinkOrderBreak(const CliRun& run) {
    enum class State { NotYet, Up, Down } state = State::NotYet;
    int attempt = 0;       // the attempt under way
    int failed_until = 0;  // the last attempt told as failed
    std::string seen;
    for (const Json& line : run.lines) {
        if (line.value("event", "") != "link") {
            continue;
        }
        const std::string name = line.at("state");
        seen += name + " ";
        const auto broken = [&seen](const std::string& why) { return why + " after: " + seen; };
        if (name == "connected") {
            if (state == State::Up) {
                return broken("connected twice");
            }
            state = State::Up;
            attempt = failed_until = 0;
        } else if (name == "lost") {
            if (state != State::Up) {
                return broken("lost without a link");
            }
            state = State::Down;
        } else if (name == "reconnecting") {
            const int number = line.at("attempt");
            if (state == State::Up || number != attempt + 1 ||
                (number > 1 && failed_until != attempt)) {
                return broken("attempt " + std::to_string(number) + " out of turn");
            }
            attempt = number;
        } else if (name == "failed") {
            if (state == State::Up || !line.contains("reason")) {
                return broken("failed without a reason or with a link");
            }
            if (line.contains("attempt")) {
                if (line.at("attempt") != attempt) {
                    return broken("failed names another attempt");
                }
                failed_until = attempt;
            } else if (state != State::NotYet) {
                return broken("failed outside an attempt");
            }
        } else if (name != "closed") {
            return broken("unknown state " + name);
        }
    }
    return {};
}

// Whatever the link does (a meter that refuses every connect, one that drops
// every link), its events keep one order, and a meter that never answers is
// never "connected".
TEST(LinkEndToEnd, LinkEventsKeepOneOrder) {
    struct Case {
        QStringList simulator;
        bool ever_connected;
    };
    const Case cases[] = {
        {{"--fail-connect"}, false},
        {{"--mode", "Basic", "--rate", "5", "--disconnect-after", "5"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulator.join(' ').toStdString());
        Simulator sim(c.simulator);
        ASSERT_FALSE(sim.port.isEmpty());
        QTemporaryDir dir;
        const CliRun run = RunCli(Monitor(sim, dir.filePath("s.ini"), 24));
        ASSERT_EQ(run.exit_code, 0) << run.errors;
        EXPECT_EQ(LinkOrderBreak(run), "");
        EXPECT_EQ(run.linkState("connected") >= 0, c.ever_connected);
        EXPECT_GE(run.linkState("reconnecting"), 0);
        if (!c.ever_connected) {
            EXPECT_GE(run.linkState("failed"), 0) << "no attempt was told as failed";
        }
    }
}

// The pseudo-terminal goes away under a running monitor; `reconnect` chooses
// whether it then tries the port again or lets the watchdog declare the loss.
QByteArray MonitorUntilThePortCloses(bool reconnect) {
    Simulator sim({"--mode", "Basic", "--rate", "5"});
    EXPECT_FALSE(sim.port.isEmpty());
    QTemporaryDir dir;
    QStringList arguments = Monitor(sim, dir.filePath("s.ini"), 12);
    if (!reconnect) {
        arguments << "--no-reconnect";
    }
    QProcess cli;
    cli.start(MD_CLI_PROGRAM, arguments);
    EXPECT_TRUE(cli.waitForStarted());
    QByteArray output;
    while (!output.contains("\"reading\"") && cli.waitForReadyRead(10000)) {
        output += cli.readAllStandardOutput();
    }
    EXPECT_TRUE(output.contains("\"reading\""));
    sim.stop();
    EXPECT_TRUE(cli.waitForFinished(15000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0);
    return output + cli.readAllStandardOutput();
}

TEST(LinkEndToEnd, PseudoTerminalClosingEndsTheReaderCleanly) {
    const QByteArray output = MonitorUntilThePortCloses(false);
    EXPECT_TRUE(output.contains("\"state\":\"closed\"")) << output.toStdString();
    EXPECT_TRUE(output.contains("\"state\":\"lost\"")) << output.toStdString();
    EXPECT_FALSE(output.contains("reconnecting")) << output.toStdString();
}

TEST(LinkEndToEnd, AVanishedPortIsTriedAgain) {
    const QByteArray output = MonitorUntilThePortCloses(true);
    const auto closed = output.indexOf("\"state\":\"closed\"");
    ASSERT_GE(closed, 0) << output.toStdString();
    EXPECT_GT(output.indexOf(R"({"event":"link","state":"reconnecting","attempt":1})"), closed)
        << output.toStdString();
}

TEST(LinkEndToEnd, ADongleUnpluggedAndPluggedInAgainIsConnectedAgain) {
    // The port is a fixed path (as udev gives a dongle) to a terminal that
    // vanishes 9 s after it appears and comes back, new, 2 s later.
    QTemporaryDir dir;
    const QString path = dir.filePath("dongle");
    Simulator sim({"--mode", "Basic", "--rate", "5", "--link", path, "--unplug-after", "9",
                   "--unplug-for", "2"});
    ASSERT_EQ(sim.port, path);
    QStringList arguments = Monitor(sim, dir.filePath("s.ini"), 30);
    QProcess cli;
    cli.start(MD_CLI_PROGRAM, arguments);
    ASSERT_TRUE(cli.waitForStarted());
    CliRun run;  // read as the lines arrive: the test ends once the link is back
    const auto reading_after = [&run](int from) {
        return from >= 0 && std::any_of(run.lines.begin() + from, run.lines.end(),
                                        [](const Json& line) { return line.contains("reading"); });
    };
    int connected_again = -1;
    while (!reading_after(connected_again) && cli.waitForReadyRead(15000)) {
        while (cli.canReadLine()) {
            run.lines.push_back(Json::parse(cli.readLine().toStdString()));
        }
        const int closed = run.linkState("closed");
        connected_again =
            closed < 0 ? -1 : run.linkState("connected", static_cast<std::size_t>(closed));
    }
    cli.terminate();
    cli.waitForFinished(5000);
    const int closed = run.linkState("closed");
    ASSERT_GE(closed, 0) << "the unplugged port was not noticed";
    EXPECT_TRUE(reading_after(0)) << "no reading before the dongle was unplugged";
    ASSERT_GT(connected_again, closed) << "not connected again after the port came back";
    EXPECT_GE(run.linkState("reconnecting", static_cast<std::size_t>(closed)), 0);
    EXPECT_TRUE(reading_after(connected_again));
}

TEST(LinkEndToEnd, PortErrorsNameThePortAndExitWithOne) {
    QTemporaryDir dir;
    const CliRun missing = RunCli({"scan", "--port", "/dev/meterdesk-none", "--seconds", "1",
                                   "--settings", dir.filePath("s.ini")});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.errors.find("Warning:Can't open /dev/meterdesk-none!"), std::string::npos)
        << missing.errors;
    const CliRun no_mac = RunCli({"monitor", "--port", "3", "--settings", dir.filePath("s.ini")});
    EXPECT_EQ(no_mac.exit_code, 2);
}

TEST(LinkEndToEnd, DecodeReadsACapturedDongleStream) {
    const CliRun run = RunCli({"decode", "--input", "hci", "--hex", "--chunk", "7",
                               QString(MD_FIXTURES) + "/hci_basic.hex"});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<Json> readings = run.events("reading");
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].at("time_text"), "12/31/25 9:5:7");
    EXPECT_EQ(readings[0].at("reading").at("value"), 1.234);
    EXPECT_EQ(readings[0].at("reading").at("unit"), "VDC");
}

}  // namespace
