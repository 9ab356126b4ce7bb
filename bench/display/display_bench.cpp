// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of drawing the panel for one live reading: composing a screen in the LCD
// buffer, and composing the whole panel picture that a repaint copies.
#include "app/display/font_substitutions.h"
#include "app/display/left_dlg.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

md::protocol::ReadingEvent LiveEvent(md::protocol::DisplayMode mode) {
    md::protocol::Reading r;
    r.function = "VDC";
    r.flag_b = true;
    r.value = 1.234f;
    r.ol_value = 6;
    r.unit = "VDC";
    r.decimals = 3;
    r.year = 25;
    r.month = 12;
    r.day = 31;
    r.hour = 9;
    r.minute = 5;
    r.sub1_unit = r.sub2_unit = r.sub3_unit = "VDC";
    r.sub1_time = r.sub2_time = r.sub3_time = "00:01:00";
    md::protocol::ReadingEvent event;
    event.mode = mode;
    event.panel = r;
    event.reading = r;
    event.display_mode = static_cast<int>(mode) + 1;
    event.dial_position = 6;
    return event;
}

void BM_ApplyReading(benchmark::State& state) {
    md::display::CLeftDlg panel;
    const md::protocol::ReadingEvent event =
        LiveEvent(static_cast<md::protocol::DisplayMode>(state.range(0)));
    for (auto _ : state) {
        panel.applyReading(event);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ApplyReading)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_ComposePanel(benchmark::State& state) {
    md::display::CLeftDlg panel;
    panel.applyReading(LiveEvent(md::protocol::DisplayMode::Basic));
    const qreal ratio = static_cast<qreal>(state.range(0));
    panel.composePanel(ratio);  // artwork painted once per pixel ratio
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.composePanel(ratio));
}
BENCHMARK(BM_ComposePanel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    md::display::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
