// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli osc, and the waveform events of decode, run as a process.
#include "../cli/cli_runner.h"
#include "waveform_frame_builder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace md::scope {
namespace {

using nlohmann::json;
using test::RunCli;

const std::string kCapture = std::string(MD_SHARED_FIXTURES) + "/scope_single_capture.osc";

TEST(OscCommand, ShowsTheCaptureAsJson) {
    const test::CliResult result = RunCli("osc '" + kCapture + "'");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const json out = json::parse(result.out);
    const json& record = out.at("record");
    EXPECT_EQ(record.at("slot"), 7);
    EXPECT_EQ(record.at("samples").size(), 300u);
    EXPECT_EQ(record.at("samples")[1], -9.5);
    EXPECT_EQ(record.at("spectrum").size(), 120u);
    EXPECT_EQ(record.at("info").at("unit"), "mV");
    EXPECT_EQ(record.at("info").at("trigger_level"), -250);
    EXPECT_EQ(record.at("info").at("capture_type"), 4);
}

TEST(OscCommand, ExportsCsvAndWorkbook) {
    const test::CliResult csv = RunCli("osc '" + kCapture + "' --csv -");
    ASSERT_EQ(csv.exit_code, 0) << csv.err;
    const auto lines = csv.lines();
    ASSERT_EQ(lines.size(), 307u);
    EXPECT_EQ(lines[0], "DateTime,,07/14/2020  09:30:05\r");
    EXPECT_EQ(lines[5], "Trigger,,Single:-0.25\r");
    EXPECT_EQ(lines[306], "300,,139.5000\r");

    const auto dir =
        std::filesystem::temp_directory_path() / ("osc-command-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string workbook = (dir / "capture.xlsx").string();
    const test::CliResult xlsx = RunCli("osc '" + kCapture + "' --xlsx '" + workbook + "'");
    EXPECT_EQ(xlsx.exit_code, 0) << xlsx.err;
    EXPECT_EQ(test::ReadWholeFile(workbook).substr(0, 2), "PK");
    std::filesystem::remove_all(dir);
}

TEST(OscCommand, RefusesBadInput) {
    const test::CliResult spectrum = RunCli("osc '" + kCapture + "' --spectrum --csv -");
    EXPECT_EQ(spectrum.exit_code, 2);
    EXPECT_NE(spectrum.err.find("only for FFT captures"), std::string::npos);

    const std::string not_a_capture = std::string(MD_SHARED_FIXTURES) + "/fft_two_tones.mLog";
    const test::CliResult damaged = RunCli("osc '" + not_a_capture + "'");
    EXPECT_EQ(damaged.exit_code, 2);
    EXPECT_NE(damaged.err.find("damaged .osc file"), std::string::npos);

    EXPECT_EQ(RunCli("osc /nonexistent/capture.osc").exit_code, 2);
    EXPECT_EQ(RunCli("osc '" + kCapture + "' --json --csv -").exit_code, 2);
}

// pdftotext's text of a PDF (poppler-utils).
std::string PdfText(const std::filesystem::path& pdf) {
    const std::filesystem::path text = pdf.string() + ".txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "pdftotext (poppler-utils) failed or is missing";
    std::ifstream in(text);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OscCommand, PrintsTheWindowsPagesToPdf) {
    const std::filesystem::path dir = std::filesystem::path(MD_WORK_DIR) / "osc_print";
    std::filesystem::create_directories(dir);
    const std::filesystem::path graph = dir / "osc_graph.pdf";
    const std::filesystem::path data = dir / "osc_data.pdf";
    ASSERT_EQ(RunCli("osc '" + kCapture + "' --pdf '" + graph.string() + "' --graph").exit_code, 0);
    const std::string graph_text = PdfText(graph);
    for (const char* expected :
         {"07/14/2020", "Single", "Status: SINGLE", "Trigger: NO", "Sample Rate: 500Sps"}) {
        EXPECT_NE(graph_text.find(expected), std::string::npos) << expected;
    }
    ASSERT_EQ(RunCli("osc '" + kCapture + "' --pdf '" + data.string() +
                     "' --data --page Letter --resolution 300")
                  .exit_code,
              0);
    const std::string data_text = PdfText(data);
    EXPECT_NE(data_text.find("Data Table"), std::string::npos);
    EXPECT_NE(data_text.find("-9.50"), std::string::npos) << "point 2";
    EXPECT_NE(data_text.find("Page -1-"), std::string::npos);

    EXPECT_EQ(RunCli("osc '" + kCapture + "' --pdf '" + data.string() + "'").exit_code, 2)
        << "neither --graph nor --data";
    EXPECT_EQ(RunCli("osc '" + kCapture + "' --pdf /nonexistent/dir/out.pdf --data").exit_code, 1);
}

// decode prints the decoded capture after each raw waveform frame.
TEST(DecodeWaveformEvents, FollowEachRawFrame) {
    testing::WaveformFrameBuilder live;
    live.set(2, 7).set(7, 160).set(8, 110).set(42, 7).set(43, 14).set(44, 9);
    testing::WaveformFrameBuilder wrong_slot;
    wrong_slot.set(52, 11);
    const std::string stream = "a2a2a2a2\n" + live.text() + "\n" + wrong_slot.text() + "\n";
    const test::CliResult result = RunCli("decode --hex", stream);
    ASSERT_EQ(result.exit_code, 0) << result.err;

    std::vector<json> waveform_events;
    for (const std::string& line : result.lines()) {
        const json event = json::parse(line);
        if (event.at("event") == "waveform" ||
            (event.at("event") == "message" && event.at("text") == "number is wrong!")) {
            waveform_events.push_back(event);
        }
    }
    ASSERT_EQ(waveform_events.size(), 2u) << result.out;
    const json& first = waveform_events[0];
    EXPECT_EQ(first.at("slot"), 0);
    EXPECT_EQ(first.at("caption"), "0 07/14/2020 09:00:00");
    EXPECT_EQ(first.at("record").at("info").at("vpp_text"), "2.00 V");
    EXPECT_EQ(first.at("record").at("info").at("frequency_text"), "20.00 Hz");
    EXPECT_EQ(waveform_events[1].at("event"), "message");
}

}  // namespace
}  // namespace md::scope
