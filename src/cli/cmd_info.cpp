// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli info: the summary of a ".mLog" recording and the sizes of its
// three point lists.
#include "cli/cli_common.h"
#include "cli/recording_input.h"
#include "core/recordings/view_texts.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace md::cli {
namespace {

struct InfoOptions {
    std::string file;
    bool json = false;
};

// The summary is written for a text box with CR LF line ends; a terminal wants LF.
std::string TerminalText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

void RunInfo(const InfoOptions& options) {
    const recordings::CMyZeripDoc doc = LoadRecordingInput(options.file);
    const std::string summary = recordings::SummaryText(doc);
    if (options.json) {
        nlohmann::json counts = nlohmann::json::array();
        for (const auto& points : doc.point_lists) {
            counts.push_back(points.size());
        }
        EmitJsonLine({{"file", options.file}, {"summary", summary}, {"point_counts", counts}});
        return;
    }
    std::cout << TerminalText(summary);
    for (std::size_t list = 0; list < doc.point_lists.size(); ++list) {
        std::cout << "Point list " << list << ": " << doc.point_lists[list].size() << " points\n";
    }
}

}  // namespace

void RegisterInfoCommand(CLI::App& app) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command =
        app.add_subcommand("info", "Show the summary and point counts of a .mLog recording");
    command->add_option("file", options->file, "Recording file (.mLog)")->required();
    command->add_flag("--json", options->json, "One JSON object instead of text");
    command->callback([options] { RunInfo(*options); });
}

}  // namespace md::cli
