// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of a tool drag over the trend graph of a full 20000-point
// recording at 1600x900: the mouse moves, the widget paints. A rectangle or
// tick overlay only copies the drawn image and draws over it; a Move drag
// pans and so draws the whole graph again.
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include "../full_recording.h"
#include "app/graph/graph_dlg.h"

namespace {

using md::graph::CGraphDlg;

void SendMouse(CGraphDlg& graph, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), graph.mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&graph, &event);
}

void BM_DragFrame(benchmark::State& state) {
    const md::recordings::CMyZeripDoc doc = md::bench::FullRecording(20000);
    CGraphDlg graph(&doc);
    graph.resize(1600, 900);
    graph.show();
    const int tool = static_cast<int>(state.range(0));
    graph.setToolMode(tool);
    if (tool == CGraphDlg::Move) {
        // A zoomed window in the middle of the recording, so that every step pans.
        graph.setVisibleWindow(8000, 4000.0 / 1460, -200, 400.0 / 850);
    }
    QImage image(graph.size(), QImage::Format_RGB32);
    graph.render(&image);  // the graph is drawn once before the drag starts
    SendMouse(graph, QEvent::MouseButtonPress, QPoint(800, 450), Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 2 == 0) ? 40 : -40;
        SendMouse(graph, QEvent::MouseMove, QPoint(800 + offset, 450 + offset / 2), Qt::LeftButton);
        graph.render(&image);
    }
    if (!graph.dragging()) {
        state.SkipWithError("the drag ended early");
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetLabel(tool == CGraphDlg::Move   ? "Move (pan and full repaint)"
                   : tool == CGraphDlg::Rect ? "Rect (overlay)"
                                             : "XBig (overlay)");
}
BENCHMARK(BM_DragFrame)
    ->Arg(CGraphDlg::Rect)
    ->Arg(CGraphDlg::XBig)
    ->Arg(CGraphDlg::Move)
    ->Unit(benchmark::kMillisecond);

}  // namespace
