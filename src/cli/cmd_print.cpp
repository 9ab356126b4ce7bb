// meterdesk-cli print: the pages of Print > Graph or Print > Data of a ".mLog"
// recording, written to a PDF without a printer or a screen.
#include "app/graph/graph_dlg.h"
#include "app/recordings/recording_printer.h"
#include "cli/cli_common.h"
#include "cli/recording_input.h"
#include "core/recordings/y_preset.h"

#include <QApplication>
#include <QDateTime>
#include <QPageSize>
#include <QPdfWriter>
#include <QResizeEvent>
#include <QSaveFile>

#include <CLI/CLI.hpp>

#include <cstdlib>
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
// recording window has on a common screen; the graph shows every point, as
// it does after opening.
constexpr QSize kGraphSize{1000, 700};

QPageSize PageSizeOf(const std::string& name) {
    if (name == "A4") {
        return QPageSize(QPageSize::A4);
    }
    if (name == "Letter") {
        return QPageSize(QPageSize::Letter);
    }
    throw InputError("--page must be A4 or Letter, not " + name);
}

void RunPrint(const PrintOptions& options) {
    if (options.graph == options.data) {
        throw InputError("choose one of --graph and --data");
    }
    const QPageSize page_size = PageSizeOf(options.page);
    const recordings::CMyZeripDoc doc = LoadRecordingInput(options.input);
    if (doc.list0().empty()) {
        throw InputError(options.input + ": the recording has no points to print");
    }

    // Fonts and painting need a GUI application; the command never shows a window.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    char name[] = "meterdesk-cli";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);

    // The PDF is written beside its final name and only then takes it: a
    // failure leaves nothing half-written behind.
    QSaveFile file(QString::fromStdString(options.pdf));
    if (!file.open(QIODevice::WriteOnly)) {
        throw Failure("cannot write " + options.pdf + ": " + file.errorString().toStdString());
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(page_size);
        writer.setResolution(options.resolution);
        writer.setTitle(QStringLiteral("Multimeter"));
        writer.setCreator(QStringLiteral("meterdesk-cli"));
        const recordings::PrintMoment now =
            recordings_ui::PrintMomentOf(QDateTime::currentDateTime());
        if (options.data) {
            recordings_ui::PrintData(writer, doc, now);
        } else {
            graph::CGraphDlg graph(&doc);
            graph.resize(kGraphSize);
            QResizeEvent resized(kGraphSize, QSize());
            QApplication::sendEvent(&graph, &resized);
            const recordings::YRange range = recordings::PaddedYRange(doc.maximum, doc.minimum);
            graph.SetYRange(range.max, range.min);
            recordings_ui::PrintGraph(writer, graph, doc, now);
        }
    }
    if (!file.commit()) {
        throw Failure("cannot write " + options.pdf + ": " + file.errorString().toStdString());
    }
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
