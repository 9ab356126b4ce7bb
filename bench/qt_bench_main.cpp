// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the benchmarks that paint with Qt: a widgets application on the
// offscreen platform (unless one is chosen), then Google Benchmark. Qt takes
// its own options from the command line and the library the --benchmark_*
// ones; anything left is an error, as in the library's own main.
#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
