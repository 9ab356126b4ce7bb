// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run_export.h"

#include "../base/xlsx_parts.h"
#include "run_points.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace md::run {
namespace {

Run TwoRecordings() {
    run::Run run;
    run.beginSource("night-1.mLog");
    run.append(PointAt(0, 1.23456));
    run.append(PointAt(1, 500000.0));
    run.beginSource("=night-2");
    run.append(PointAt(2, -0.5, "mV", "mVDC"));
    return run;
}

TEST(RunExport, WritesOneCsvRowPerPoint) {
    EXPECT_EQ(RunCsv(TwoRecordings()),
              "DateTime,Value,Unit,Type,Recording,Point\r\n"
              "1/6/25 10:0:0,1.2346,V,VDC,night-1.mLog,1\r\n"
              "1/6/25 10:0:1,OL,V,VDC,night-1.mLog,2\r\n"
              "1/6/25 10:0:2,-0.5,mV,mVDC,'=night-2,1\r\n");
}

TEST(RunExport, StartsANewSheetWhenOneIsFullAndSaysSo) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".xlsx");
    WriteRunExport(TwoRecordings(), recordings::ExportFormat::Xlsx, path.string(), 2);
    const auto parts = xlsx_test::ReadZipParts(path.string());
    std::filesystem::remove(path);
    const std::string& book = parts.at("xl/workbook.xml");
    EXPECT_NE(book.find("name=\"Run\""), std::string::npos) << book;
    EXPECT_NE(book.find("name=\"Run 2\""), std::string::npos) << book;
    EXPECT_EQ(parts.count("xl/worksheets/sheet3.xml"), 0u);
    const std::string& first = parts.at("xl/worksheets/sheet1.xml");
    const std::string& second = parts.at("xl/worksheets/sheet2.xml");
    EXPECT_NE(first.find("the run goes on in sheet Run 2"), std::string::npos) << first;
    EXPECT_NE(first.find("<c r=\"B2\"><v>1.2346</v></c>"), std::string::npos) << first;
    EXPECT_NE(first.find("<c r=\"F3\"><v>2</v></c>"), std::string::npos) << first;
    EXPECT_NE(second.find("<c r=\"B2\"><v>-0.5</v></c>"), std::string::npos) << second;
    EXPECT_EQ(second.find("goes on"), std::string::npos) << second;
    EXPECT_EQ(second.find("r=\"A3\""), std::string::npos) << second;
}

TEST(RunExport, RefusesTheXlsText) {
    EXPECT_THROW(WriteRunExport(TwoRecordings(), recordings::ExportFormat::Xls, "run.xls"),
                 std::runtime_error);
}

}  // namespace
}  // namespace md::run
