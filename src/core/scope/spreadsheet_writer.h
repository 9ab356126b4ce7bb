#pragma once

#include "core/scope/scope_export.h"

#include <span>
#include <string>

namespace md::scope {

// Writes the cells into a new ".xlsx" workbook with one sheet, "DataSheet":
// numbers as numbers, texts as texts. The workbook is built beside `path` and
// renamed over it, so a failed export leaves an existing file alone. Throws
// std::runtime_error with a readable message.
void WriteXlsxWorkbook(const std::string& path, std::span<const ExportCell> cells);

// The same cells as comma-separated text (RFC 4180: CRLF line ends, fields
// with commas, quotes or line breaks quoted), one line per row up to the last
// used row, as many fields as the widest row.
std::string WriteCsv(std::span<const ExportCell> cells);

}  // namespace md::scope
