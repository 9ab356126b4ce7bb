// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli print: both kinds of pages written to PDF and read back as
// text with poppler's pdftotext; bad input and unwritable output.
#include "cli_runner.h"
#include "core/recordings/mlog_archive.h"
#include "core/recordings/zerip_doc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace md::test {
namespace {

namespace fs = std::filesystem;

// The PDFs stay in the build folder after the run, to be looked at.
const fs::path kOutput = MD_PRINT_OUTPUT;

// pdftotext's text of a PDF, one string per page.
std::vector<std::string> PdfPages(const fs::path& pdf) {
    const fs::path text = pdf.string() + ".txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "pdftotext (poppler-utils) failed or is missing";
    std::vector<std::string> pages;
    std::string all = ReadWholeFile(text);
    std::size_t start = 0;
    for (std::size_t feed; (feed = all.find('\f', start)) != std::string::npos; start = feed + 1) {
        pages.push_back(all.substr(start, feed - start));
    }
    return pages;
}

class PrintCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(kOutput);
        recordings::CMyZeripDoc doc;
        for (int i = 1; i <= 150; ++i) {
            doc.list0().push_back(
                {0.5 * i, "V", 0, i, "12/15/26 10:0:" + std::to_string(i % 60), "VDC", 1000.0f});
        }
        doc.list0()[9].value = 500000.0;  // an overload prints as "OL"
        doc.maximum = 75.0;
        doc.maximum_time = "12/15/26 10:2:30";
        doc.minimum = 0.5;
        doc.minimum_time = "12/15/26 10:0:1";
        doc.average = 37.75;
        doc.count = 150;
        doc.first_time = "12/15/26 10:0:1";
        doc.last_time = "12/15/26 10:2:30";
        doc.doc_function = "VDC";
        recording_ = kOutput / "recording.mLog";
        recordings::SaveMlogFile(doc, recording_.string());
    }

    fs::path recording_;
};

TEST_F(PrintCommand, DataPagesHoldEveryPointAndAreNumberedInOrder) {
    const fs::path pdf = kOutput / "data.pdf";
    const CliResult result = RunCli("print '" + recording_.string() + "' --data --pdf '" +
                                    pdf.string() + "' --page Letter --resolution 300");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 2u);
    std::string all;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NE(pages[i].find("Page -" + std::to_string(i + 1) + "-"), std::string::npos)
            << pages[i];
        EXPECT_NE(pages[i].find("Data Table"), std::string::npos);
        all += pages[i];
    }
    EXPECT_NE(pages[0].find("MaxNUM"), std::string::npos);
    EXPECT_EQ(pages[1].find("MaxNUM"), std::string::npos);  // only the first page
    for (int i : {1, 9, 11, 150}) {
        EXPECT_TRUE(
            std::regex_search(all, std::regex("\\n\\s*" + std::to_string(i) + "\\s+12/15/26")))
            << "row " << i;
    }
    EXPECT_TRUE(std::regex_search(all, std::regex("\\n\\s*10\\s+\\S+\\s+\\S+\\s+V\\s+OL")));
    EXPECT_NE(all.find("75.00"), std::string::npos);
}

TEST_F(PrintCommand, GraphPageCarriesTheStatistics) {
    const fs::path pdf = kOutput / "graph.pdf";
    const CliResult result =
        RunCli("print '" + recording_.string() + "' --graph --pdf '" + pdf.string() + "'");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    for (const char* pattern :
         {"Graph", "Start Time:\\s+12/15/26 10:0:1", "End Time:\\s+12/15/26 10:2:30",
          "Maximum:\\s+75\\.0000\\s+12/15/26 10:2:30", "Minimum:\\s+0\\.5000",
          "Average:\\s+37\\.7500", "Data Number:\\s+150", "Function:\\s+VDC"}) {
        EXPECT_TRUE(std::regex_search(pages[0], std::regex(pattern))) << pattern << "\n"
                                                                      << pages[0];
    }
}

TEST_F(PrintCommand, BadInputIsStatusTwoAnUnwritableOutputOneAndNothingIsLeftBehind) {
    const fs::path pdf = kOutput / "never.pdf";
    fs::remove(pdf);
    struct Case {
        std::string arguments;
        int status;
    } cases[] = {
        {"print '" + (kOutput / "missing.mLog").string() + "' --data --pdf '" + pdf.string() + "'",
         2},
        {"print '" + recording_.string() + "' --pdf '" + pdf.string() + "'", 2},
        {"print '" + recording_.string() + "' --data --graph --pdf '" + pdf.string() + "'", 2},
        {"print '" + recording_.string() + "' --data --page A3 --pdf '" + pdf.string() + "'", 2},
        {"print '" + recording_.string() + "' --data --pdf '" +
             (kOutput / "no-such-folder" / "x.pdf").string() + "'",
         1},
    };
    for (const Case& c : cases) {
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exit_code, c.status) << c.arguments << "\n" << result.err;
        EXPECT_FALSE(result.err.empty());
    }
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace md::test
