// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "core/base/spreadsheet_writer.h"
#include "core/recordings/text_export.h"
#include "core/recordings/zerip_doc.h"

namespace md::recordings {

// A value as the number the text export shows (rounded to four decimals), or
// its text ("OL", or the text of a value that is not a finite number).
base::ExportCell::Value ExportValueCell(double value);

// "Export To Excel" as a workbook: the rows of the ".xls" text (StartTime,
// Max, Min, Average, EndTime, the column header, one row per point of list 0)
// with the ID, the average and each value as numbers (values rounded to the
// four decimals the text shows; an overload stays "OL") and times as texts,
// so that a spreadsheet can chart the values at once. No cells for a
// recording without points.
std::vector<base::ExportCell> ExportWorkbookCells(const CMyZeripDoc& doc);

// Writes the export of `doc` in `format` to `path`; an existing file is
// replaced only by a complete export. Throws std::runtime_error with a
// readable message.
void WriteExportFile(const CMyZeripDoc& doc, ExportFormat format, const std::string& path);

}  // namespace md::recordings
