// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/scope_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace md::scope {
namespace {

WaveformInfo RecCapture() {
    WaveformInfo info;
    info.capture_type = 2;
    info.year = 2020;
    info.date_a = 7;
    info.date_b = 14;
    info.hour = 9;
    info.minute = 30;
    info.second = 5;
    info.date_order = 1;
    info.volts_per_div_label = "1.00 V/div";
    info.vpp_text = "2.00 V";
    info.rate_label = "50mS/div";
    info.trigger_edge = 1;
    return info;
}

const ExportCell* Find(const std::vector<ExportCell>& cells, int row, int column) {
    for (const ExportCell& cell : cells) {
        if (cell.row == row && cell.column == column)
            return &cell;
    }
    return nullptr;
}

TEST(ScopeExport, WaveformCells) {
    std::vector<double> data(300, 0.0);
    data[0] = 1.23456;
    data[299] = -2.5;
    const std::vector<ExportCell> cells = BuildExportCells(RecCapture(), data, false);
    const std::vector<ExportCell> header(cells.begin(), cells.begin() + 14);
    EXPECT_EQ(header, (std::vector<ExportCell>{{1, 1, "DateTime"},
                                               {1, 3, "07/14/2020  09:30:05"},
                                               {2, 1, "Voo"},
                                               {2, 3, "1.00 V/div"},
                                               {3, 1, "Vp-p"},
                                               {3, 3, "2.00 V"},
                                               {4, 1, "Sample Rate"},
                                               {4, 3, "50mS/div"},
                                               {5, 1, "Status"},
                                               {5, 3, "REC"},
                                               {6, 1, "Trigger"},
                                               {6, 3, "UP"},
                                               {7, 1, "ID"},
                                               {7, 3, "Value"}}));
    EXPECT_EQ(cells.size(), 14u + 2 * 300);
    EXPECT_EQ(*Find(cells, 8, 1), (ExportCell{8, 1, std::int64_t{1}}));
    EXPECT_EQ(*Find(cells, 8, 3), (ExportCell{8, 3, "1.2346"}));
    EXPECT_EQ(*Find(cells, 307, 1), (ExportCell{307, 1, std::int64_t{300}}));
    EXPECT_EQ(*Find(cells, 307, 3), (ExportCell{307, 3, "-2.5000"}));
    EXPECT_FALSE(Find(cells, 7, 4));
    EXPECT_FALSE(Find(cells, 308, 1));
}

TEST(ScopeExport, SpectrumCellsCarryBinFrequencies) {
    WaveformRecord record;
    record.info = RecCapture();
    record.info.capture_type = 0;
    record.info.time_base = 2;
    record.spectrum[10] = 42.0f;
    const std::vector<double> data = ShownPoints(record, true);
    ASSERT_EQ(data.size(), 120u);
    const std::vector<ExportCell> cells = BuildExportCells(record.info, data, true);
    EXPECT_EQ(*Find(cells, 5, 3), (ExportCell{5, 3, ""}));  // no capture type, no status
    EXPECT_EQ(*Find(cells, 7, 4), (ExportCell{7, 4, "Frequency"}));
    EXPECT_EQ(*Find(cells, 18, 3), (ExportCell{18, 3, "42.0000"}));
    EXPECT_EQ(*Find(cells, 18, 4), (ExportCell{18, 4, "50"}));
    EXPECT_EQ(*Find(cells, 18, 5), (ExportCell{18, 5, "Hz"}));
    EXPECT_TRUE(Find(cells, 127, 5));
    EXPECT_FALSE(Find(cells, 128, 1));

    record.info.time_base = 25;  // outside the table: no frequency cells
    const std::vector<ExportCell> unknown = BuildExportCells(record.info, data, true);
    EXPECT_FALSE(Find(unknown, 18, 4));
    EXPECT_TRUE(Find(unknown, 18, 3));
}

}  // namespace
}  // namespace md::scope
