// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_runner.h"
#include "core/base/hex_text.h"
#include "core/recordings/mlog_archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace md {
namespace {

using nlohmann::ordered_json;
using test::RunCli;

const std::string kFixture = std::string(MD_SHARED_FIXTURES) + "/protocol_mixed.hex";

std::vector<ordered_json> JsonLines(const test::CliResult& result) {
    std::vector<ordered_json> objects;
    for (const std::string& line : result.lines())
        objects.push_back(ordered_json::parse(line));
    return objects;
}

std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

TEST(DecodeCommand, PrintsEveryEventOfTheMixedStreamAsJsonLines) {
    const test::CliResult result = RunCli("decode --hex '" + kFixture + "'");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<ordered_json> events = JsonLines(result);
    ASSERT_EQ(events.size(), 17u);

    const ordered_json& first = events[0];
    EXPECT_EQ(Keys(first),
              (std::vector<std::string>{"event", "mode", "live", "time_text", "display_mode",
                                        "dial_position", "append", "saved_kind", "reading"}));
    EXPECT_EQ(first["mode"], "Basic");
    EXPECT_EQ(first["live"], true);
    EXPECT_EQ(first["time_text"], "12/31/25 9:5:7");
    EXPECT_EQ(first["display_mode"], 1);
    EXPECT_EQ(first["dial_position"], 6);
    EXPECT_TRUE(first["saved_kind"].is_null());
    const ordered_json& reading = first["reading"];
    EXPECT_EQ(reading.size(), 44u);
    EXPECT_EQ(Keys(reading).front(), "function");
    EXPECT_EQ(Keys(reading).back(), "sub3_second");
    // Floats read back to the same single-precision value.
    EXPECT_EQ(reading["value"].dump(), "1.234");
    EXPECT_EQ(static_cast<float>(reading["value"].get<double>()), 1.234f);
    EXPECT_EQ(reading["unit"], "VDC");

    std::vector<std::string> modes;
    for (const ordered_json& e : events) {
        modes.push_back(e["event"] == "reading" ? e["mode"].get<std::string>()
                                                : e["event"].get<std::string>());
    }
    EXPECT_EQ(modes, (std::vector<std::string>{"Basic", "MaxMinAvg", "Relative", "Peak", "DcAc",
                                               "AcDual", "Frequency", "message", "MaxMinAvg",
                                               "Basic", "Peak", "DcAc", "Basic", "scope_mode",
                                               "waveform_frame", "waveform", "Basic"}));
    EXPECT_EQ(events[2]["reading"]["unit"], "K\u03a9");
    EXPECT_EQ(events[7]["text"], "DateTime is wrong, please correct datetime!");
    EXPECT_EQ(events[9]["saved_kind"], 1);
    EXPECT_EQ(events[9]["live"], false);
    EXPECT_EQ(events[13], ordered_json({{"event", "scope_mode"}}));
    EXPECT_EQ(events[14]["text"].get<std::string>().size(), 1028u);
}

TEST(DecodeCommand, BinaryStandardInputMatchesTheHexFile) {
    const std::vector<std::uint8_t> bytes = base::ParseHexDump(test::ReadWholeFile(kFixture));
    const test::CliResult from_hex = RunCli("decode --hex --chunk 7 '" + kFixture + "'");
    const test::CliResult from_stdin =
        RunCli("decode --chunk 7 -", std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
    EXPECT_FALSE(from_stdin.out.empty());
    EXPECT_EQ(from_stdin.out, from_hex.out);
}

TEST(DecodeCommand, RecordingMarksLiveReadingsForAppending) {
    const std::vector<ordered_json> events =
        JsonLines(RunCli("decode --hex --recording '" + kFixture + "'"));
    ASSERT_GE(events.size(), 10u);
    EXPECT_EQ(events[0]["append"], true);
    // The first stored saved reading stops live recording.
    EXPECT_EQ(events[9]["saved_kind"], 1);
    EXPECT_EQ(events[9]["append"], false);
    EXPECT_EQ(events[12]["append"], false);
}

TEST(DecodeCommand, TableShowsOneRowPerReading) {
    const test::CliResult result =
        RunCli("decode --hex --format table - ", test::ReadWholeFile(kFixture));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> lines = result.lines();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0].rfind("time", 0), 0u);
    EXPECT_EQ(lines[1], "12/31/25 9:5:7       Basic      live      VDC        1.234        VDC");
    EXPECT_NE(lines[10].find("saved 1"), std::string::npos);
}

struct BadInputCase {
    const char* arguments;
    const char* input;
    int exit_code;
};

// Names the case in test listings by its command line.
void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.arguments;
}

class DecodeFailures : public testing::TestWithParam<BadInputCase> {};

TEST_P(DecodeFailures, ExitWithOneLineOnStandardError) {
    const test::CliResult result = RunCli(GetParam().arguments, GetParam().input);
    EXPECT_EQ(result.exit_code, GetParam().exit_code) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_FALSE(result.err.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeFailures,
                         testing::Values(BadInputCase{"decode /nonexistent/stream.bin", "", 2},
                                         BadInputCase{"decode --hex", "a0 80 0g", 2},
                                         BadInputCase{"decode --hex", "a08", 2},
                                         BadInputCase{"decode --chunk 0", "", 2},
                                         BadInputCase{"decode --input serial", "", 2},
                                         BadInputCase{"decode --format xml", "", 2}));

TEST(DecodeCommand, RandomBytesAndTruncatedFramesDecodeWithoutFailing) {
    std::string noise;
    std::uint32_t state = 12345;
    for (int k = 0; k < 20000; ++k) {
        state = state * 1664525u + 1013904223u;
        noise.push_back(static_cast<char>(state >> 24));
    }
    noise += "\xa0\x80\x02\x01\xb6";  // a frame cut short
    const test::CliResult result = RunCli("decode", noise);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    for (const std::string& line : result.lines())
        EXPECT_TRUE(ordered_json::accept(line)) << line;
}

// A capture of any length, or a stream that never ends, is decoded as it
// comes, in constant memory: the peak stays far below the input's size.
TEST(DecodeCommand, AStreamIsDecodedAsItComesInConstantMemory) {
    constexpr long kInputMegabytes = 128;
    const int status =
        std::system(("head -c " + std::to_string(kInputMegabytes) + "M /dev/zero | '" + MD_CLI +
                     "' decode --chunk 4096 - >/dev/null")
                        .c_str());
    ASSERT_EQ(status, 0);
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    EXPECT_LT(children.ru_maxrss, kInputMegabytes * 1024 / 2) << "kB at the peak";
}

// The same reading is written the same way by every command: convert writes
// a recorded reading with the digits decode prints for it.
TEST(ConvertCommand, AReadingIsWrittenWithTheDigitsOfItsFloat) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("meterdesk-convert-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    recordings::CMyZeripDoc doc;
    doc.AddPoint(0, "V", 0, "18/12/26 6:0:0", "VDC", 5.2716f, 0, protocol::Reading{});
    recordings::SaveMlogFile(doc, (dir / "r.mLog").string());
    const test::CliResult run =
        RunCli("convert '" + (dir / "r.mLog").string() + "' '" + (dir / "r.json").string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string json = test::ReadWholeFile(dir / "r.json");
    EXPECT_NE(json.find("\"value\": 5.2716\n"), std::string::npos) << json;
    std::filesystem::remove_all(dir);
}

TEST(DecodeCommand, AnswersHelp) {
    const test::CliResult result = RunCli("decode --help");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(result.out.find("--chunk"), std::string::npos);
}

}  // namespace
}  // namespace md
