// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <variant>

namespace md::base {

// One cell of an exported sheet, rows and columns counted from 1: a whole
// number, a number or a text.
struct ExportCell {
    using Value = std::variant<std::int64_t, double, std::string>;

    ExportCell() = default;
    ExportCell(int at_row, int at_column, Value cell_value)
        : row(at_row), column(at_column), value(std::move(cell_value)) {}

    int row = 1;
    int column = 1;
    Value value;
    bool operator==(const ExportCell&) const = default;
};

// Writes the cells into a new ".xlsx" workbook with one sheet, "DataSheet":
// numbers as numbers, texts as texts. The workbook is built beside `path` and
// renamed over it, so a failed export leaves an existing file alone. Throws
// std::runtime_error with a readable message.
void WriteXlsxWorkbook(const std::string& path, std::span<const ExportCell> cells);

// A ".xlsx" workbook written sheet by sheet, for exports too large to hold
// as cells: add a sheet, write its cells, add the next, then finish(). The
// workbook is built beside `path` and renamed over it by finish(); a writer
// destroyed unfinished removes what it built. Throws std::runtime_error
// with a readable message. With `rows_in_order` the cells must come row by
// row, left to right, and the workbook takes constant memory whatever its
// size (texts are then written in their cells, not in a shared table).
class XlsxWorkbookWriter {
  public:
    explicit XlsxWorkbookWriter(std::string path, bool rows_in_order = false);
    ~XlsxWorkbookWriter();
    XlsxWorkbookWriter(const XlsxWorkbookWriter&) = delete;
    XlsxWorkbookWriter& operator=(const XlsxWorkbookWriter&) = delete;

    void addSheet(const std::string& name);
    // A cell of the last sheet added.
    void write(const ExportCell& cell);
    void finish();

  private:
    struct Open;  // the library's workbook and its last sheet
    std::string path_;
    std::string partial_;
    std::unique_ptr<Open> open_;
};

// `text` as one comma-separated field: quoted (quotes doubled) when it holds a
// comma, a quote or a line break.
std::string CsvField(const std::string& text);

// One cell's value as a comma-separated field: numbers in their shortest
// exact form, texts through CsvField.
std::string CsvCellText(const ExportCell::Value& value);

// The same cells as comma-separated text (RFC 4180: CRLF line ends, fields
// with commas, quotes or line breaks quoted), one line per row up to the last
// used row, as many fields as the widest row.
std::string WriteCsv(std::span<const ExportCell> cells);

}  // namespace md::base
