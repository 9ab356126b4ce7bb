// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli osc: shows a saved oscilloscope capture (".osc"), converts it
// into the export table of the oscilloscope window (a workbook or CSV), or
// prints the window's Print Graph or Print Data pages to a PDF.
#include "cli/cli_common.h"
#include "cli/pdf_output.h"
#include "cli/waveform_json.h"
#include "core/base/spreadsheet_writer.h"
#include "core/recordings/file_io.h"
#include "core/scope/osc_file.h"
#include "core/scope/scope_export.h"
#include "paint/osc_printer.h"
#include "paint/printed_page.h"
#include "paint/scope_view.h"

#include <QDateTime>
#include <QPageSize>
#include <QPdfWriter>

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace md::cli {

namespace {

struct OscOptions {
    std::string file;
    bool json = false;
    std::string xlsx;
    std::string csv;
    bool spectrum = false;
    std::string pdf;
    bool graph = false;
    bool data = false;
    std::string page = "A4";
    int resolution = 600;
};

// The window's printouts of the capture, as the window shows it when opened
// on the file (or in the spectrum view). The picture is the one a window that
// is never shown computes: such a window lays nothing out, so its graph keeps
// its smallest size. (Print Graph keeps the visible ranges at any graph size;
// the size reaches the pages only through the rounding of their scales.)
void PrintCapture(const OscOptions& options, const scope::WaveformRecord& record) {
    if (options.graph == options.data) {
        throw InputError("choose one of --graph and --data");
    }
    const QPageSize page_size = PdfPageSize(options.page);
    const paint::ScopePicture picture = paint::CapturePicture(
        record, options.spectrum ? scope::kSpectrumCount : scope::kSampleCount,
        paint::kSmallestGraphWidth, paint::kSmallestGraphHeight);
    WritePdf(options.pdf, page_size, options.resolution, [&](QPdfWriter& writer) {
        if (options.graph) {
            paint::PrintOscGraph(writer, picture);
        } else {
            paint::PrintOscData(writer, picture,
                                paint::PrintMomentOf(QDateTime::currentDateTime()));
        }
    });
}

scope::WaveformRecord LoadCapture(const std::string& path) {
    std::string bytes;
    try {
        bytes = recordings::ReadWholeFile(path, scope::kLargestOscBytes);
    } catch (const std::runtime_error& error) {
        throw InputError(error.what());
    }
    try {
        return scope::ReadOsc(bytes);
    } catch (const scope::OscFormatError& error) {
        throw InputError(path + ": " + error.what());
    }
}

void RunOsc(const OscOptions& options) {
    const scope::WaveformRecord record = LoadCapture(options.file);
    if (options.xlsx.empty() && options.csv.empty() && options.pdf.empty()) {
        EmitOrderedJsonLine({{"file", options.file}, {"record", WaveformRecordJson(record)}});
        return;
    }
    // The oscilloscope window offers the spectrum view for FFT captures only.
    if (options.spectrum && record.info.capture_type != static_cast<int>(scope::CaptureType::Fft)) {
        throw InputError(options.file + ": the spectrum view exists only for FFT captures");
    }
    if (!options.pdf.empty()) {
        PrintCapture(options, record);
        return;
    }
    const std::vector<double> points = scope::ShownPoints(record, options.spectrum);
    const std::vector<scope::ExportCell> cells =
        scope::BuildExportCells(record.info, points, options.spectrum);
    if (!options.xlsx.empty()) {
        base::WriteXlsxWorkbook(options.xlsx, cells);
    } else if (options.csv == "-") {
        std::cout << base::WriteCsv(cells);
    } else {
        recordings::ReplaceFile(options.csv, base::WriteCsv(cells));
    }
}

}  // namespace

void RegisterOscCommand(CLI::App& app) {
    auto options = std::make_shared<OscOptions>();
    CLI::App* osc = app.add_subcommand(
        "osc",
        "Show a saved oscilloscope capture (.osc), export it as a spreadsheet or print it to PDF");
    osc->add_option("FILE", options->file, "The .osc file")->required();
    CLI::Option* json =
        osc->add_flag("--json", options->json, "Print the capture as JSON (the default)");
    CLI::Option* xlsx = osc->add_option(
        "--xlsx", options->xlsx, "Write the export table to an .xlsx workbook (sheet DataSheet)");
    CLI::Option* csv = osc->add_option("--csv", options->csv,
                                       "Write the export table as CSV, - for standard output");
    CLI::Option* pdf = osc->add_option(
        "--pdf", options->pdf, "Print the window's Print Graph or Print Data pages to a PDF");
    json->excludes(xlsx)->excludes(csv)->excludes(pdf);
    xlsx->excludes(csv)->excludes(pdf);
    csv->excludes(pdf);
    osc->add_flag("--spectrum", options->spectrum,
                  "Export or print the 120-bin spectrum view of an FFT capture instead of the "
                  "waveform");
    osc->add_flag("--graph", options->graph, "With --pdf: the graph and its readouts on one page");
    osc->add_flag("--data", options->data, "With --pdf: the table of the shown points");
    osc->add_option("--page", options->page, "With --pdf: page size A4 (default) or Letter");
    osc->add_option("--resolution", options->resolution, "With --pdf: dots per inch (default 600)")
        ->check(CLI::Range(72, 2400));
    osc->callback([options] { RunOsc(*options); });
}

}  // namespace md::cli
