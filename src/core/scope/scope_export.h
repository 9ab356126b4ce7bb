// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/spreadsheet_writer.h"
#include "core/scope/waveform_record.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace md::scope {

// The oscilloscope export's cells are spreadsheet cells.
using base::ExportCell;

// The cells of the export of what the oscilloscope window shows: the header
// block in rows 1..7, then one row per shown point from row 8 (ID as a number,
// the value as "%.4f" text, and in the spectrum view the bin frequency value
// and unit texts in columns 4 and 5).
std::vector<ExportCell> BuildExportCells(const WaveformInfo& info, std::span<const double> data,
                                         bool spectrum_view);

// The points the window shows: the 300 samples, or the 120 spectrum values in
// the spectrum view.
std::vector<double> ShownPoints(const WaveformRecord& record, bool spectrum_view);

}  // namespace md::scope
