// SPDX-License-Identifier: GPL-3.0-or-later
// Print > Data of a full 20000-point recording, and Print > Graph of it, to a
// PDF in memory (A4, 600 dpi), as meterdesk-cli print and the desktop's
// "Print to File (PDF)" write them.
#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include "../full_recording.h"
#include "paint/recording_printer.h"

namespace {

constexpr md::recordings::PrintMoment kNow{2026, 12, 15, 10, 0, 0};

// A PDF writer on an A4 page at 600 dpi that writes into memory.
struct PdfInMemory {
    PdfInMemory() : writer(&buffer) {
        buffer.open(QIODevice::WriteOnly);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
    }
    QBuffer buffer;
    QPdfWriter writer;
};

void BM_PrintData20000ToPdf(benchmark::State& state) {
    const md::recordings::CMyZeripDoc doc = md::bench::FullRecording(20000);
    int pages = 0;
    for (auto _ : state) {
        PdfInMemory pdf;
        pages = md::paint::PrintData(pdf.writer, doc, kNow);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintData20000ToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintGraph20000ToPdf(benchmark::State& state) {
    const md::recordings::CMyZeripDoc doc = md::bench::FullRecording(20000);
    md::paint::GraphPicture graph;  // the graph of a 1000x700 window
    graph.doc = &doc;
    graph.axes = md::paint::InitialAxes(1000, 700);
    for (auto _ : state) {
        PdfInMemory pdf;
        md::paint::PrintGraph(pdf.writer, graph, doc, kNow);
    }
}
BENCHMARK(BM_PrintGraph20000ToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
