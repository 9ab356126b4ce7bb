// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/zerip_doc.h"

#include <optional>
#include <string>

namespace md::recordings {

// The "Export To Excel" file: tab-separated UTF-16 little-endian text with a
// byte-order mark, lines ending in a single line feed:
//   StartTime, Max, Min, Average and EndTime lines, the column header
//   "ID Unit Value Type DateTime", then one line per point of list 0.
// Returns nothing for a recording without points (nothing is exported).
std::string ExportXls(const CMyZeripDoc& doc);

// The same columns as UTF-8 comma-separated values with one header row
// (RFC 4180 quoting), for tools that do not read UTF-16 text.
std::string ExportCsv(const CMyZeripDoc& doc);

// The ".xls" text, CSV, or a real ".xlsx" workbook (export_file.h).
enum class ExportFormat { Xls, Csv, Xlsx };

// The export format a file name asks for by its extension (".xls", ".csv" or
// ".xlsx", in any case); nothing for another extension or none.
std::optional<ExportFormat> ExportFormatOfPath(const std::string& path);

// `doc` exported in one of the two text formats (Xls or Csv).
std::string ExportText(const CMyZeripDoc& doc, ExportFormat format);

// A text cell that a spreadsheet would take for a formula (it starts with
// = + - @) gets a leading apostrophe, so a crafted unit or time text cannot
// run as a formula when the export is opened. Other texts pass unchanged.
std::string NeutraliseFormula(const std::string& cell);

}  // namespace md::recordings
