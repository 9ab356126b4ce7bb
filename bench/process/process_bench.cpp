// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as a process: `meterdesk --demo` from its start to its
// first painted window, then its resident size and processor use while
// connected to the simulated meter and otherwise idle. Goals: first paint
// under 0.5 s, under 120 MB, under 2 % of one core.
#include "proc_figures.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The program on the offscreen platform with its own settings, data and
// runtime folders, so that nothing of the user's is read or written.
class DesktopProcess {
  public:
    explicit DesktopProcess(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            environment.insert(name, home_.path() + "/" + name);
        }
        process_.setProcessEnvironment(environment);
        process_.start(
            MD_DESKTOP_PROGRAM,
            QStringList{"--demo", "--settings", home_.filePath("settings.ini")} + arguments);
    }
    ~DesktopProcess() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    DesktopProcess(const DesktopProcess&) = delete;
    DesktopProcess& operator=(const DesktopProcess&) = delete;

    // Waits for a line of standard output; false after `timeout_ms`.
    bool waitForLine(const QByteArray& line, int timeout_ms) {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (Clock::now() < end) {
            while (process_.canReadLine()) {
                if (process_.readLine().trimmed() == line) {
                    return true;
                }
            }
            process_.waitForReadyRead(50);
        }
        return false;
    }

    std::string procFile(const char* name) const {
        return md::bench::ReadProcFile("/proc/" + std::to_string(process_.processId()) + "/" +
                                       name);
    }

    // Resident set size in MiB.
    double residentMb() const {
        std::istringstream status(procFile("status"));
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0) {
                return std::stod(line.substr(6)) / 1024.0;
            }
        }
        return 0.0;
    }

    // User and system processor time so far, in seconds.
    double cpuSeconds() const {
        return md::bench::CpuSecondsOf("/proc/" + std::to_string(process_.processId()) + "/stat");
    }

    bool running() const { return process_.state() == QProcess::Running; }

  private:
    QTemporaryDir home_;
    QProcess process_;
};

void BM_DesktopStartToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        DesktopProcess program({"--report-first-paint"});
        if (!program.waitForLine("painted", 20000)) {
            state.SkipWithError("meterdesk reported no painted window within 20 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["goal_s"] = 0.5;
}
BENCHMARK(BM_DesktopStartToFirstPaint)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Connected and idle: readings arrive twice a second and the panel follows
// them, nothing is recorded.
void BM_DesktopConnectedIdle30s(benchmark::State& state) {
    constexpr double kSettleSeconds = 10.0;  // the connect takes about 5 s
    constexpr double kMeasureSeconds = 30.0;
    for (auto _ : state) {
        DesktopProcess program({"--autoconnect", "--report-first-paint"});
        if (!program.waitForLine("painted", 20000)) {
            state.SkipWithError("meterdesk reported no painted window within 20 s");
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
        const double cpu_before = program.cpuSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        const double cpu_after = program.cpuSeconds();
        if (!program.running()) {
            state.SkipWithError("meterdesk ended while connected");
            return;
        }
        state.counters["rss_mb"] = program.residentMb();
        state.counters["cpu_percent"] = 100.0 * (cpu_after - cpu_before) / kMeasureSeconds;
    }
    state.counters["goal_rss_mb"] = 120;
    state.counters["goal_cpu_percent"] = 2;
}
BENCHMARK(BM_DesktopConnectedIdle30s)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
