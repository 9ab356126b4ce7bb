// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/spreadsheet_writer.h"
#include "core/recordings/text_export.h"
#include "core/run/run.h"

#include <array>
#include <cstddef>
#include <string>

namespace md::run {

// Rows of points a sheet of a run's workbook holds, under its header row
// (a sheet has 1048576 rows).
inline constexpr std::size_t kRunRowsPerSheet = 1048575;

// The columns of a run's export.
inline constexpr std::array<const char*, 6> kRunExportHeader = {"DateTime", "Value",     "Unit",
                                                                "Type",     "Recording", "Point"};

// Point `index` of the run as the cells of one row: its time text, its value
// (a number rounded as the recordings' export rounds it, or "OL"), unit,
// function, the recording it came from and its point number there.
std::array<base::ExportCell::Value, kRunExportHeader.size()> RunExportRow(const Run& run,
                                                                          std::size_t index);

// The run as comma-separated values: the header, then one row per point.
std::string RunCsv(const Run& run);

// The name of the run workbook's sheet `number` (counted from 0).
std::string RunSheetName(std::size_t number);

// Writes the run to `path` as CSV or as a workbook (a new sheet every
// `rows_per_sheet` points, each full sheet saying where its rows go on).
// Throws std::runtime_error with a readable message; the ".xls" text is not
// offered for a run (it would exceed that format's rows).
void WriteRunExport(const Run& run, recordings::ExportFormat format, const std::string& path,
                    std::size_t rows_per_sheet = kRunRowsPerSheet);

}  // namespace md::run
