// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/spreadsheet_writer.h"

#include "core/base/temporary_name.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace md::base {

namespace {

// Exports cells as an xlsx workbook through libxlsxwriter, or as comma-separated text. The
// workbook writer reserves a temporary file beside the target, has the library fill it when the
// workbook is closed, and renames it over the target in finish(). WriteXlsxWorkbook runs that
// sequence for one sheet. The comma-separated side touches no file: it sorts the cells into a grid
// and returns the text.
constexpr char kSheetName[] = "DataSheet";

std::runtime_error WorkbookError(const std::string& path, const std::string& reason) {
    return std::runtime_error("cannot write the workbook " + path + ": " + reason);
}

// Cells count from 1 and the library from 0. The caller must have refused rows and columns below
// 1, since 0 would wrap to a huge unsigned index.
void WriteCell(lxw_worksheet* sheet, const ExportCell& cell, const std::string& path) {
    const auto row = static_cast<lxw_row_t>(cell.row - 1);
    const auto column = static_cast<lxw_col_t>(cell.column - 1);
    lxw_error error = LXW_NO_ERROR;
    if (const auto* whole = std::get_if<std::int64_t>(&cell.value)) {
        // Workbook numbers are doubles, exact for whole numbers up to 2^53 in magnitude;
        // CsvCellText keeps every digit.
        error = worksheet_write_number(sheet, row, column, static_cast<double>(*whole), nullptr);
    } else if (const auto* number = std::get_if<double>(&cell.value)) {
        error = worksheet_write_number(sheet, row, column, *number, nullptr);
    } else {
        error = worksheet_write_string(sheet, row, column,
                                       std::get<std::string>(cell.value).c_str(), nullptr);
    }
    if (error != LXW_NO_ERROR) {
        throw WorkbookError(path, lxw_strerror(error));
    }
}

// The shortest text that reads back as the same number.
std::string NumberText(double number) {
    // The longest shortest form of a double takes 24 characters, as in -2.2250738585072014e-308,
    // so the conversion always fits.
    char text[32];
    const std::to_chars_result end = std::to_chars(std::begin(text), std::end(text), number);
    return std::string(text, end.ptr);
}

void RemovePartial(const std::string& partial) {
    // The error is dropped because callers are already reporting another failure or running in the
    // destructor, which must not throw.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
}

}  // namespace

std::string CsvCellText(const ExportCell::Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*whole);
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return NumberText(*number);
    }
    return CsvField(std::get<std::string>(value));
}

// For example, a"b becomes "a""b".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    return quoted + '"';
}

struct XlsxWorkbookWriter::Open {
    // Null once finish() has closed it, which tells the destructor that nothing is left to drop.
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
};

XlsxWorkbookWriter::XlsxWorkbookWriter(std::string path, bool rows_in_order)
    : path_(std::move(path)),
      partial_(TemporaryNameBeside(path_)),
      open_(std::make_unique<Open>()) {
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    // An empty folder means a bare file name in the current directory, so there is nothing to look
    // up.
    if (!folder.empty() && !std::filesystem::is_directory(folder)) {
        throw WorkbookError(path_, "the folder does not exist");
    }
    // The name is taken now, as a new file of our own; the library writes it
    // when the workbook is closed.
    const int reserved =
        ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (reserved < 0) {
        throw WorkbookError(path_, std::strerror(errno));
    }
    ::close(reserved);
    lxw_workbook_options options{};
    options.constant_memory = rows_in_order ? LXW_TRUE : LXW_FALSE;
    options.use_zip64 = rows_in_order ? LXW_TRUE : LXW_FALSE;  // large exports may pass 4 GB
    open_->workbook = workbook_new_opt(partial_.c_str(), &options);
    if (open_->workbook == nullptr) {
        // A constructor that throws gets no destructor call, so the reserved file has to be
        // removed here.
        RemovePartial(partial_);
        throw WorkbookError(path_, "the workbook could not be created");
    }
}

XlsxWorkbookWriter::~XlsxWorkbookWriter() {
    if (open_->workbook != nullptr) {
        // Closing is what frees the library's workbook, and it also writes the file, so the
        // removal must come after it.
        workbook_close(open_->workbook);
        RemovePartial(partial_);
    }
}

void XlsxWorkbookWriter::addSheet(const std::string& name) {
    open_->sheet = workbook_add_worksheet(open_->workbook, name.c_str());
    if (open_->sheet == nullptr) {
        throw WorkbookError(path_, "the sheet could not be added");
    }
}

void XlsxWorkbookWriter::write(const ExportCell& cell) {
    if (cell.row < 1 || cell.column < 1) {
        throw WorkbookError(path_, "a cell lies outside the sheet");
    }
    if (open_->sheet == nullptr) {
        throw WorkbookError(path_, "no sheet was added");
    }
    WriteCell(open_->sheet, cell, path_);
}

void XlsxWorkbookWriter::finish() {
    const lxw_error closed = workbook_close(open_->workbook);
    // The close frees the workbook even when it fails. Clearing the pointer before any throw keeps
    // the destructor from closing it a second time.
    open_->workbook = nullptr;
    if (closed != LXW_NO_ERROR) {
        RemovePartial(partial_);
        throw WorkbookError(path_, lxw_strerror(closed));
    }
    std::error_code error;
    // Both names lie in the same folder, so the rename stays within one file system and replaces
    // an existing target in one step.
    std::filesystem::rename(partial_, path_, error);
    if (error) {
        RemovePartial(partial_);
        throw WorkbookError(path_, error.message());
    }
}

void WriteXlsxWorkbook(const std::string& path, std::span<const ExportCell> cells) {
    // All positions are checked before the writer exists, so a bad one is refused without creating
    // a temporary file.
    for (const ExportCell& cell : cells) {
        if (cell.row < 1 || cell.column < 1) {
            throw WorkbookError(path, "a cell lies outside the sheet");
        }
    }
    XlsxWorkbookWriter writer(path);
    writer.addSheet(kSheetName);
    for (const ExportCell& cell : cells) {
        writer.write(cell);
    }
    writer.finish();
}

std::string WriteCsv(std::span<const ExportCell> cells) {
    // Keyed by row, then column; a later cell at the same position replaces the earlier one. Cells
    // (1,1) = 5 and (2,3) = x give the lines "5,," and ",,x", and no cells give an empty text.
    std::map<std::pair<int, int>, std::string> grid;
    int rows = 0;
    int columns = 0;
    for (const ExportCell& cell : cells) {
        grid[{cell.row, cell.column}] = CsvCellText(cell.value);
        rows = std::max(rows, cell.row);
        columns = std::max(columns, cell.column);
    }
    std::string text;
    // Counting starts at 1, so a cell with a row or column below 1 is left out here, whereas
    // WriteXlsxWorkbook throws for it.
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (column > 1)
                text += ',';
            if (const auto it = grid.find({row, column}); it != grid.end()) {
                text += it->second;
            }
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace md::base
