// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/scope_export.h"

#include "core/base/format_text.h"
#include "core/scope/scope_cursors.h"
#include "core/scope/scope_texts.h"

namespace md::scope {

namespace {

constexpr int kFirstDataRow = 8;

ExportCell NumberCell(int row, int column, std::int64_t number) {
    ExportCell cell{row, column, {}};
    cell.value.emplace<std::int64_t>(number);
    return cell;
}

}  // namespace

std::vector<ExportCell> BuildExportCells(const WaveformInfo& info, std::span<const double> data,
                                         bool spectrum_view) {
    std::vector<ExportCell> cells{
        {1, 1, "DateTime"},    {1, 3, CaptureDateText(info)},
        {2, 1, "Voo"},         {2, 3, info.volts_per_div_label},
        {3, 1, "Vp-p"},        {3, 3, info.vpp_text},
        {4, 1, "Sample Rate"}, {4, 3, info.rate_label},
        {5, 1, "Status"},      {5, 3, StatusText(info.capture_type)},
        {6, 1, "Trigger"},     {6, 3, ExportTriggerText(info)},
        {7, 1, "ID"},          {7, 3, "Value"},
    };
    if (spectrum_view) {
        cells.push_back({7, 4, "Frequency"});
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        const int row = kFirstDataRow + static_cast<int>(i);
        cells.push_back(NumberCell(row, 1, static_cast<std::int64_t>(i) + 1));
        cells.push_back({row, 3, base::FormatText("%.4f", data[i])});
        if (!spectrum_view) {
            continue;
        }
        if (const auto frequency = ExportBinFrequency(info.time_base, static_cast<int>(i))) {
            cells.push_back({row, 4, frequency->value});
            cells.push_back({row, 5, frequency->unit});
        }
    }
    return cells;
}

std::vector<double> ShownPoints(const WaveformRecord& record, bool spectrum_view) {
    if (spectrum_view) {
        return {record.spectrum.begin(), record.spectrum.end()};
    }
    return {record.samples.begin(), record.samples.end()};
}

}  // namespace md::scope
