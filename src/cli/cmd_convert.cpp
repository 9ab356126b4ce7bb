// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli convert: a ".mLog" recording as the ".xls" text of "Export To
// Excel", as an ".xlsx" workbook, as UTF-8 CSV, or as JSON with every point
// and the statistics.
#include "cli/cli_common.h"
#include "cli/recording_input.h"
#include "core/recordings/export_file.h"
#include "core/recordings/file_io.h"
#include "core/recordings/recording_json.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

namespace md::cli {
namespace {

struct ConvertOptions {
    std::string input;
    std::string output;
};

std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

void RunConvert(const ConvertOptions& options) {
    const std::optional<recordings::ExportFormat> format =
        recordings::ExportFormatOfPath(options.output);
    if (!format && LowerExtension(options.output) != ".json") {
        throw InputError("the output must end in .xls, .xlsx, .csv or .json: " + options.output);
    }
    const recordings::CMyZeripDoc doc = LoadRecordingInput(options.input);
    if (format && format != recordings::ExportFormat::Csv && doc.list0().empty()) {
        throw InputError(options.input + ": the recording has no points to export");
    }
    try {
        if (format) {
            recordings::WriteExportFile(doc, *format, options.output);
        } else {
            recordings::ReplaceFile(options.output,
                                    recordings::RecordingToJson(doc).dump(
                                        2, ' ', false, nlohmann::json::error_handler_t::replace) +
                                        "\n");
        }
    } catch (const std::runtime_error& error) {
        throw Failure(error.what());
    }
}

}  // namespace

void RegisterConvertCommand(CLI::App& app) {
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* command = app.add_subcommand("convert",
                                           "Convert a .mLog recording to .xls (tab-separated "
                                           "UTF-16), .xlsx (workbook), .csv or .json");
    command->add_option("input", options->input, "Recording file (.mLog)")->required();
    command->add_option("output", options->output, "Output file: .xls, .xlsx, .csv or .json")
        ->required();
    command->callback([options] { RunConvert(*options); });
}

}  // namespace md::cli
