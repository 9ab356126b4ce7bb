// Print > Data of a full 20000-point recording, and Print > Graph of it, to a
// PDF in memory (A4, 600 dpi), as meterdesk-cli print and the desktop's
// "Print to File (PDF)" write them.
#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QResizeEvent>

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/graph/graph_dlg.h"
#include "app/recordings/recording_printer.h"
#include "core/recordings/zerip_doc.h"

namespace {

md::recordings::CMyZeripDoc FullRecording(int points) {
    md::recordings::CMyZeripDoc doc;
    md::protocol::Reading reading;
    reading.ol_value = 1000;
    for (int i = 0; i < points; ++i) {
        const double value = 300 * std::sin(i / 400.0) + 40 * std::sin(i * 1.7);
        reading.value = static_cast<float>(value);
        doc.AddPoint(0, "V", i, "15/12/26 10:00:00", "VDC", value, 0, reading);
    }
    return doc;
}

constexpr md::recordings::PrintMoment kNow{2026, 12, 15, 10, 0, 0};

void BM_PrintData20000ToPdf(benchmark::State& state) {
    const md::recordings::CMyZeripDoc doc = FullRecording(20000);
    int pages = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
        pages = md::recordings_ui::PrintData(writer, doc, kNow);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintData20000ToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintGraph20000ToPdf(benchmark::State& state) {
    const md::recordings::CMyZeripDoc doc = FullRecording(20000);
    md::graph::CGraphDlg graph(&doc);
    const QSize size(1000, 700);
    graph.resize(size);
    QResizeEvent resized(size, QSize());
    QApplication::sendEvent(&graph, &resized);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
        md::recordings_ui::PrintGraph(writer, graph, doc, kNow);
    }
}
BENCHMARK(BM_PrintGraph20000ToPdf)->Unit(benchmark::kMillisecond);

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
