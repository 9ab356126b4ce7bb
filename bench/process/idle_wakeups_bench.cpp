// SPDX-License-Identifier: GPL-3.0-or-later
// Connected and idle, with the simulated meter in its own process on a
// pseudo-terminal (as a dongle would be): how often the command-line monitor
// and the desktop program wake, in all their threads together, and how much
// of a core they use while the meter sends two readings a second. Goals (a
// laptop recording overnight on battery): at most 10 wake-ups a second and
// 0.2 % of a core.
#include "proc_figures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

constexpr double kSettleSeconds = 15.0;  // connect (about 5 s) and the start-up's pooled threads
constexpr double kMeasureSeconds = 30.0;
constexpr const char* kMac = "c4:be:84:21:5a:10";

// `meterdesk-sim --pty`: its first line names the port it serves.
class SimulatorProcess {
  public:
    SimulatorProcess() {
        process_.start(MD_SIM_PROGRAM, {"--pty", "--mode", "Basic", "--rate", "2"});
        if (process_.waitForReadyRead(5000)) {
            port_ = QJsonDocument::fromJson(process_.readLine()).object().value("port").toString();
        }
    }
    ~SimulatorProcess() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    const QString& port() const { return port_; }

  private:
    QProcess process_;
    QString port_;
};

// One program connected to the simulator's port, its settings and data in a
// folder of its own.
class ConnectedProgram {
  public:
    ConnectedProgram(const char* program, const QStringList& arguments, const QString& port) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            environment.insert(name, home_.path() + "/" + name);
        }
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        const QString settings = home_.filePath("settings.ini");
        QFile file(settings);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(
                QStringLiteral("[Vantro_PORT]\nCOMPORT=%1\nMAC=%2\n").arg(port, kMac).toUtf8());
        }
        file.close();
        process_.start(program, arguments + QStringList{"--settings", settings});
        process_.waitForStarted(5000);
    }
    ~ConnectedProgram() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    ConnectedProgram(const ConnectedProgram&) = delete;
    ConnectedProgram& operator=(const ConnectedProgram&) = delete;

    std::int64_t pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }

  private:
    QTemporaryDir home_;
    QProcess process_;
};

void MeasureIdle(benchmark::State& state, const char* program, const QStringList& arguments) {
    for (auto _ : state) {
        SimulatorProcess simulator;
        if (simulator.port().isEmpty()) {
            state.SkipWithError("meterdesk-sim named no port");
            return;
        }
        ConnectedProgram connected(program, arguments, simulator.port());
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
        const std::string stat = "/proc/" + std::to_string(connected.pid()) + "/stat";
        const auto wakeups_before = md::bench::ThreadWakeups(connected.pid());
        const double cpu_before = md::bench::CpuSecondsOf(stat);
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        const double cpu_after = md::bench::CpuSecondsOf(stat);
        const auto wakeups_after = md::bench::ThreadWakeups(connected.pid());
        if (!connected.running()) {
            state.SkipWithError("the program ended while connected");
            return;
        }
        state.counters["wakeups_per_s"] =
            static_cast<double>(md::bench::WakeupsBetween(wakeups_before, wakeups_after)) /
            kMeasureSeconds;
        state.counters["cpu_percent"] = 100.0 * (cpu_after - cpu_before) / kMeasureSeconds;
    }
    state.counters["goal_wakeups_per_s"] = 10;
    state.counters["goal_cpu_percent"] = 0.2;
}

void BM_CliMonitorConnectedIdle(benchmark::State& state) {
    MeasureIdle(state, MD_CLI_PROGRAM, {"monitor", "--mac", kMac});
}
BENCHMARK(BM_CliMonitorConnectedIdle)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DesktopConnectedIdleSimulatorApart(benchmark::State& state) {
    MeasureIdle(state, MD_DESKTOP_PROGRAM, {"--autoconnect"});
}
BENCHMARK(BM_DesktopConnectedIdleSimulatorApart)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
