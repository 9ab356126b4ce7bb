// Full repaint of the trend graph at 1600x900 with a full 20000-point
// recording: background, grid, polyline, point marks, margins and labels.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/graph/graph_dlg.h"
#include "core/recordings/zerip_doc.h"

namespace {

md::recordings::CMyZeripDoc FullRecording(int points) {
    md::recordings::CMyZeripDoc doc;
    md::protocol::Reading reading;
    reading.ol_value = 1000;
    for (int i = 0; i < points; ++i) {
        // A slow wave with fast ripple, so that consecutive points rarely share a pixel.
        const double value = 300 * std::sin(i / 400.0) + 40 * std::sin(i * 1.7);
        reading.value = static_cast<float>(value);
        doc.AddPoint(0, "V", i, "15/12/26 10:00:00", "VDC", value, 0, reading);
    }
    return doc;
}

void BM_FullRepaint(benchmark::State& state) {
    const md::recordings::CMyZeripDoc doc = FullRecording(20000);
    md::graph::CGraphDlg graph(&doc);
    graph.resize(1600, 900);
    graph.show();  // delivers the resize: the plot is 1460x850
    if (graph.axes().width_px != 1460 || graph.axes().height_px != 850) {
        state.SkipWithError("the graph did not take its size");
        return;
    }
    graph.mark_points = state.range(0) != 0;
    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        graph.paintScreen(painter, image.rect());
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetLabel(graph.mark_points ? "with point marks" : "line only");
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
