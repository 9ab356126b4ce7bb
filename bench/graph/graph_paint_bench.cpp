// SPDX-License-Identifier: GPL-3.0-or-later
// Full repaint of the trend graph at 1600x900 with a full 20000-point
// recording: background, grid, polyline, point marks, margins and labels.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "../full_recording.h"
#include "app/graph/graph_dlg.h"

namespace {

void BM_FullRepaint(benchmark::State& state) {
    const md::recordings::CMyZeripDoc doc = md::bench::FullRecording(20000);
    md::graph::CGraphDlg graph(&doc);
    graph.resize(1600, 900);
    graph.show();  // delivers the resize: the plot is 1460x850
    if (graph.axes().width_px != 1460 || graph.axes().height_px != 850) {
        state.SkipWithError("the graph did not take its size");
        return;
    }
    graph.picture().mark_points = state.range(0) != 0;
    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        graph.paintScreen(painter, image.rect());
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetLabel(graph.picture().mark_points ? "with point marks" : "line only");
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
