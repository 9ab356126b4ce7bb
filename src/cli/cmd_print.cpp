// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli print: the pages of Print > Graph or Print > Data of a ".mLog"
// recording, written to a PDF without a printer or a screen.
#include "cli/cli_common.h"
#include "cli/pdf_output.h"
#include "cli/recording_input.h"
#include "core/recordings/y_preset.h"
#include "paint/graph_picture.h"
#include "paint/printed_page.h"
#include "paint/recording_printer.h"

#include <QDateTime>
#include <QPageSize>
#include <QPdfWriter>

#include <CLI/CLI.hpp>

#include <memory>

namespace md::cli {
namespace {

struct PrintOptions {
    std::string input;
    bool graph = false;
    bool data = false;
    std::string pdf;
    std::string page = "A4";
    int resolution = 600;
};

// The trend graph of a recording window opened on the file, at a size that a
// recording window has on a common screen (1000x700 pixels); the graph shows
// every point, as it does after opening.
paint::GraphPicture OpenedGraph(const recordings::CMyZeripDoc& doc) {
    constexpr int kGraphWidth = 1000;
    constexpr int kGraphHeight = 700;
    paint::GraphPicture graph;
    graph.doc = &doc;
    graph.axes = paint::InitialAxes(kGraphWidth, kGraphHeight);
    const recordings::YRange range = recordings::PaddedYRange(doc.maximum, doc.minimum);
    paint::SetFullYRange(graph.axes, range.max, range.min);
    return graph;
}

void RunPrint(const PrintOptions& options) {
    if (options.graph == options.data) {
        throw InputError("choose one of --graph and --data");
    }
    const QPageSize page_size = PdfPageSize(options.page);
    const recordings::CMyZeripDoc doc = LoadRecordingInput(options.input);
    if (doc.list0().empty()) {
        throw InputError(options.input + ": the recording has no points to print");
    }

    WritePdf(options.pdf, page_size, options.resolution, [&](QPdfWriter& writer) {
        const recordings::PrintMoment now = paint::PrintMomentOf(QDateTime::currentDateTime());
        if (options.data) {
            paint::PrintData(writer, doc, now);
            return;
        }
        paint::GraphPicture graph = OpenedGraph(doc);
        paint::PrintGraph(writer, graph, doc, now);
    });
}

}  // namespace

void RegisterPrintCommand(CLI::App& app) {
    auto options = std::make_shared<PrintOptions>();
    CLI::App* command =
        app.add_subcommand("print", "Print a .mLog recording's graph or data table to a PDF file");
    command->add_option("input", options->input, "Recording file (.mLog)")->required();
    command->add_flag("--graph", options->graph, "The graph and its statistics on one page");
    command->add_flag("--data", options->data, "The table of points over as many pages as needed");
    command->add_option("--pdf", options->pdf, "The PDF file to write")->required();
    command->add_option("--page", options->page, "Page size: A4 (default) or Letter");
    command->add_option("--resolution", options->resolution, "Dots per inch (default 600)")
        ->check(CLI::Range(72, 2400));
    command->callback([options] { RunPrint(*options); });
}

}  // namespace md::cli
