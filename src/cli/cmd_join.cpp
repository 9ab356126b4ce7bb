// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli join: several ".mLog" recordings of one run (a live run's
// continuations) as one CSV file or one ".xlsx" workbook, in the order of
// their first points' times; a recording whose time overlaps one already
// joined is left out and named in the summary, and a file given twice is
// joined once.
#include "cli/cli_common.h"
#include "cli/recording_input.h"
#include "core/run/run_export.h"
#include "core/run/run_join.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace md::cli {
namespace {

struct JoinOptions {
    std::vector<std::string> inputs;
    std::string output;
};

void RunJoin(const JoinOptions& options) {
    const std::optional<recordings::ExportFormat> format =
        recordings::ExportFormatOfPath(options.output);
    if (format != recordings::ExportFormat::Csv && format != recordings::ExportFormat::Xlsx) {
        throw InputError("the output must end in .csv or .xlsx: " + options.output);
    }
    std::vector<recordings::CMyZeripDoc> docs;
    docs.reserve(options.inputs.size());
    std::vector<run::NamedRecording> named;
    std::vector<std::string> taken;
    nlohmann::ordered_json repeated = nlohmann::ordered_json::array();
    for (const std::string& input : options.inputs) {
        docs.push_back(LoadRecordingInput(input));
        const bool again = std::any_of(taken.begin(), taken.end(), [&input](const std::string& t) {
            std::error_code error;
            return std::filesystem::equivalent(t, input, error);
        });
        if (again) {
            docs.pop_back();
            repeated.push_back(input);
            continue;
        }
        taken.push_back(input);
        named.push_back({std::filesystem::path(input).filename().string(), &docs.back()});
    }
    run::JoinedRun result;
    try {
        result = run::JoinRecordings(named);
    } catch (const run::JoinError& error) {
        throw InputError(error.what());
    }
    const run::Run& joined = result.run;
    try {
        run::WriteRunExport(joined, *format, options.output);
    } catch (const std::runtime_error& error) {
        throw Failure(error.what());
    }
    nlohmann::ordered_json sources = nlohmann::ordered_json::array();
    for (const run::RunSource& source : joined.sources()) {
        sources.push_back(source.name);
    }
    nlohmann::ordered_json left_out = nlohmann::ordered_json::array();
    for (const run::LeftOut& recording : result.left_out) {
        left_out.push_back({{"recording", recording.name}, {"overlaps", recording.overlaps}});
    }
    const std::size_t sheets =
        format == recordings::ExportFormat::Xlsx
            ? std::max<std::size_t>(
                  1, (joined.size() + run::kRunRowsPerSheet - 1) / run::kRunRowsPerSheet)
            : 0;
    EmitOrderedJsonLine({{"out", options.output},
                         {"points", joined.size()},
                         {"recordings", sources},
                         {"left_out", left_out},
                         {"repeated", repeated},
                         {"units", joined.units()},
                         {"first_time", joined.timeText(0)},
                         {"last_time", joined.timeText(joined.size() - 1)},
                         {"sheets", sheets}});
}

}  // namespace

void RegisterJoinCommand(CLI::App& app) {
    auto options = std::make_shared<JoinOptions>();
    CLI::App* command = app.add_subcommand(
        "join",
        "Join .mLog recordings of one run (ordered by their first point's time) into one .csv "
        "or .xlsx file (a new sheet every 1048575 points)");
    command->add_option("inputs", options->inputs, "Recording files (.mLog)")->required();
    command->add_option("--out", options->output, "Output file: .csv or .xlsx")->required();
    command->callback([options] { RunJoin(*options); });
}

}  // namespace md::cli
