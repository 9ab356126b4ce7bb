// meterdesk-cli convert: a ".mLog" recording as the ".xls" text of "Export To
// Excel", as UTF-8 CSV, or as JSON with every point and the statistics.
#include "cli/cli_common.h"
#include "cli/recording_input.h"
#include "core/recordings/file_io.h"
#include "core/recordings/recording_json.h"
#include "core/recordings/text_export.h"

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
        throw InputError("the output must end in .xls, .csv or .json: " + options.output);
    }
    const recordings::CMyZeripDoc doc = LoadRecordingInput(options.input);
    std::string bytes;
    if (format) {
        if (format == recordings::ExportFormat::Xls && doc.list0().empty()) {
            throw InputError(options.input + ": the recording has no points to export");
        }
        bytes = recordings::ExportText(doc, *format);
    } else {
        bytes = recordings::RecordingToJson(doc).dump(2, ' ', false,
                                                      nlohmann::json::error_handler_t::replace) +
                "\n";
    }
    try {
        recordings::ReplaceFile(options.output, bytes);
    } catch (const std::runtime_error& error) {
        throw Failure(error.what());
    }
}

}  // namespace

void RegisterConvertCommand(CLI::App& app) {
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* command = app.add_subcommand(
        "convert", "Convert a .mLog recording to .xls (tab-separated UTF-16), .csv or .json");
    command->add_option("input", options->input, "Recording file (.mLog)")->required();
    command->add_option("output", options->output, "Output file: .xls, .csv or .json")->required();
    command->callback([options] { RunConvert(*options); });
}

}  // namespace md::cli
