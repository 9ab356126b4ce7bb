// meterdesk-cli osc: shows a saved oscilloscope capture (".osc") or converts it
// into the export table of the oscilloscope window, as a workbook or as CSV.
#include "cli/cli_common.h"
#include "cli/waveform_json.h"
#include "core/base/spreadsheet_writer.h"
#include "core/recordings/file_io.h"
#include "core/scope/osc_file.h"
#include "core/scope/scope_export.h"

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
};

scope::WaveformRecord LoadCapture(const std::string& path) {
    std::string bytes;
    try {
        bytes = recordings::ReadWholeFile(path);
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
    if (options.xlsx.empty() && options.csv.empty()) {
        EmitOrderedJsonLine({{"file", options.file}, {"record", WaveformRecordJson(record)}});
        return;
    }
    // The oscilloscope window offers the spectrum view for FFT captures only.
    if (options.spectrum && record.info.capture_type != static_cast<int>(scope::CaptureType::Fft)) {
        throw InputError(options.file + ": the spectrum view exists only for FFT captures");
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
        "osc", "Show a saved oscilloscope capture (.osc) or export it as a spreadsheet");
    osc->add_option("FILE", options->file, "The .osc file")->required();
    CLI::Option* json =
        osc->add_flag("--json", options->json, "Print the capture as JSON (the default)");
    CLI::Option* xlsx = osc->add_option(
        "--xlsx", options->xlsx, "Write the export table to an .xlsx workbook (sheet DataSheet)");
    CLI::Option* csv = osc->add_option("--csv", options->csv,
                                       "Write the export table as CSV, - for standard output");
    json->excludes(xlsx)->excludes(csv);
    xlsx->excludes(csv);
    osc->add_flag("--spectrum", options->spectrum,
                  "Export the 120-bin spectrum view of an FFT capture instead of the waveform");
    osc->callback([options] { RunOsc(*options); });
}

}  // namespace md::cli
