// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/text_encoding.h"
#include "core/recordings/export_file.h"
#include "core/recordings/text_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../base/xlsx_parts.h"

namespace md {
namespace {

std::string Utf16LeToUtf8(const std::string& bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return base::Utf16ToUtf8(text);
}

recordings::CMyZeripDoc OnePoint(double value) {
    recordings::CMyZeripDoc doc;
    doc.point_lists[0].push_back(
        recordings::CObData{value, "\xC2\xB5V", 0, 0, "1/2/25 3:4:5", "VDC", 600});
    doc.first_time = "1/2/25 3:4:5";
    doc.maximum = 1.5;
    doc.maximum_time = "1/2/25 3:4:5";
    doc.minimum = 1.5;
    doc.minimum_time = "1/2/25 3:4:5";
    doc.average = 1.5;
    return doc;
}

TEST(XlsExport, OnePointGivesExactlyEightLines) {
    const std::string bytes = recordings::ExportXls(OnePoint(1.5));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(Utf16LeToUtf8(bytes.substr(2)),
              "StartTime\t1/2/25 3:4:5\t\n"
              "Max\t1.5000 @ 1/2/25 3:4:5\t\n"
              "Min\t1.5000 @ 1/2/25 3:4:5\t\n"
              "Average\t1.5000\t\n"
              "EndTime\t1/2/25 3:4:5\t\n"
              "ID\tUnit\tValue\tType\tDateTime\t\n"
              "1\t\xC2\xB5V\t1.5000\tVDC\t1/2/25 3:4:5\t\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\t\0\n\0", 4));  // no CR
}

TEST(XlsExport, OverloadsAreOLAndAnEmptyRecordingExportsNothing) {
    const std::string text = Utf16LeToUtf8(recordings::ExportXls(OnePoint(-500000)).substr(2));
    EXPECT_NE(text.find("\tOL\tVDC\t"), std::string::npos);
    EXPECT_TRUE(recordings::ExportXls(recordings::CMyZeripDoc{}).empty());
}

TEST(CsvExport, SameColumnsWithQuotingAndNoFormulas) {
    recordings::CMyZeripDoc doc = OnePoint(2);
    doc.point_lists[0].push_back(
        recordings::CObData{500000, "a,\"b\"", 0, 1, "=HYPERLINK(\"x\")", "VDC", 1});
    EXPECT_EQ(recordings::ExportCsv(doc),
              "ID,Unit,Value,Type,DateTime\r\n"
              "1,\xC2\xB5V,2.0000,VDC,1/2/25 3:4:5\r\n"
              "2,\"a,\"\"b\"\"\",OL,VDC,\"'=HYPERLINK(\"\"x\"\")\"\r\n");
}

TEST(NeutraliseFormula, OnlyFormulaStartsChange) {
    EXPECT_EQ(recordings::NeutraliseFormula("+1"), "'+1");
    EXPECT_EQ(recordings::NeutraliseFormula("-x"), "'-x");
    EXPECT_EQ(recordings::NeutraliseFormula("@SUM"), "'@SUM");
    EXPECT_EQ(recordings::NeutraliseFormula("DC+AC(V)"), "DC+AC(V)");
    EXPECT_EQ(recordings::NeutraliseFormula(""), "");
}

TEST(WorkbookExport, TheRowsOfTheTextWithNumbersAsNumbers) {
    recordings::CMyZeripDoc doc = OnePoint(1.23456789);
    doc.point_lists[0].push_back(recordings::CObData{500000, "V", 0, 1, "=1+1", "VDC", 1});
    const std::vector<base::ExportCell> cells = recordings::ExportWorkbookCells(doc);
    auto at = [&cells](int row, int column) {
        for (const base::ExportCell& cell : cells) {
            if (cell.row == row && cell.column == column) {
                return cell.value;
            }
        }
        return std::variant<std::int64_t, double, std::string>(std::string("(none)"));
    };
    using Value = std::variant<std::int64_t, double, std::string>;
    EXPECT_EQ(at(1, 1), Value(std::string("StartTime")));
    EXPECT_EQ(at(2, 2), Value(std::string("1.5000 @ 1/2/25 3:4:5")));
    EXPECT_EQ(at(4, 2), Value(1.5)) << "the average is a number";
    EXPECT_EQ(at(6, 5), Value(std::string("DateTime")));
    EXPECT_EQ(at(7, 1), Value(std::int64_t{1}));
    EXPECT_EQ(at(7, 3), Value(1.2346)) << "rounded as the text shows it";
    EXPECT_EQ(at(7, 5), Value(std::string("1/2/25 3:4:5"))) << "times stay texts";
    EXPECT_EQ(at(8, 3), Value(std::string("OL")));
    EXPECT_EQ(at(8, 5), Value(std::string("=1+1"))) << "a text cell is never a formula";
    EXPECT_EQ(at(9, 1), Value(std::string("(none)")));
    EXPECT_TRUE(recordings::ExportWorkbookCells(recordings::CMyZeripDoc{}).empty());
}

TEST(WorkbookExport, WritesAnXlsxFileThatASpreadsheetReads) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("export-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".xlsx");
    ASSERT_EQ(recordings::ExportFormatOfPath(path.string()), recordings::ExportFormat::Xlsx);
    recordings::WriteExportFile(OnePoint(2.5), recordings::ExportFormat::Xlsx, path.string());
    const std::string sheet = xlsx_test::ReadZipParts(path.string()).at("xl/worksheets/sheet1.xml");
    std::filesystem::remove(path);
    EXPECT_NE(sheet.find("<c r=\"C7\"><v>2.5</v></c>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"A7\"><v>1</v></c>"), std::string::npos) << sheet;
}

}  // namespace
}  // namespace md
