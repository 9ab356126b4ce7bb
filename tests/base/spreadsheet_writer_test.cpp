// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/spreadsheet_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "xlsx_parts.h"

namespace md::base {
namespace {

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndWritesNumbersToReadBack) {
    const std::vector<ExportCell> cells{{1, 1, "DateTime"},   {1, 3, "a,b"},
                                        {2, 2, "say \"hi\""}, {3, 1, std::int64_t{7}},
                                        {3, 2, 0.1},          {3, 3, -1.25}};
    EXPECT_EQ(WriteCsv(cells), "DateTime,,\"a,b\"\r\n,\"say \"\"hi\"\"\",\r\n7,0.1,-1.25\r\n");
}

class XlsxWorkbook : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("workbook-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(XlsxWorkbook, OneSheetWithNumbersAndTexts) {
    std::filesystem::create_directories(dir_);
    const std::string path = (dir_ / "sheet.xlsx").string();
    WriteXlsxWorkbook(path, std::vector<ExportCell>{{1, 1, "ID"},
                                                    {1, 3, "Value"},
                                                    {9, 1, std::int64_t{2}},
                                                    {9, 3, -1.25},
                                                    {9, 4, "07/14/2020  09:30:05"}});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              1)
        << "the temporary file is left";

    const auto parts = xlsx_test::ReadZipParts(path);
    const std::string& workbook = parts.at("xl/workbook.xml");
    EXPECT_NE(workbook.find("name=\"DataSheet\""), std::string::npos);
    EXPECT_EQ(workbook.find("<sheet ", workbook.find("<sheet ") + 1), std::string::npos);
    const std::string& sheet = parts.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<c r=\"A9\"><v>2</v></c>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"C9\"><v>-1.25</v></c>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"D9\" t=\"s\">"), std::string::npos) << sheet;
    const std::string& strings = parts.at("xl/sharedStrings.xml");
    EXPECT_NE(strings.find("<t>07/14/2020  09:30:05</t>"), std::string::npos);
}

TEST_F(XlsxWorkbook, AnUnwritablePathThrowsAndLeavesNothing) {
    const std::string path = (dir_ / "missing-folder" / "sheet.xlsx").string();
    EXPECT_THROW(WriteXlsxWorkbook(path, std::vector<ExportCell>{{1, 1, "ID"}}),
                 std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing-folder"));
}

TEST_F(XlsxWorkbook, ANameAsLongAsTheFileSystemTakesIsWritten) {
    std::filesystem::create_directories(dir_);
    const std::string path = (dir_ / (std::string(250, 'w') + ".xlsx")).string();
    WriteXlsxWorkbook(path, std::vector<ExportCell>{{1, 1, "ID"}});
    EXPECT_TRUE(xlsx_test::ReadZipParts(path).contains("xl/workbook.xml"));
}

TEST_F(XlsxWorkbook, AFailedWriteLeavesTheExistingFileAlone) {
    std::filesystem::create_directories(dir_);
    const std::string path = (dir_ / "sheet.xlsx").string();
    WriteXlsxWorkbook(path, std::vector<ExportCell>{{1, 1, "first"}});
    const auto before = std::filesystem::file_size(path);
    EXPECT_THROW(WriteXlsxWorkbook(path, std::vector<ExportCell>{{0, 1, "outside"}}),
                 std::runtime_error);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_EQ(xlsx_test::ReadZipParts(path).at("xl/sharedStrings.xml").find("outside"),
              std::string::npos);
}

}  // namespace
}  // namespace md::base
