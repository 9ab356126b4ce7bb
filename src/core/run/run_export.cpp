// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run_export.h"

#include "core/recordings/export_file.h"
#include "core/recordings/file_io.h"

#include <algorithm>
#include <stdexcept>

namespace md::run {
namespace {

// Turns a run into comma-separated text or an .xlsx workbook. Both formats take their data rows
// from RunExportRow, so they agree on cell order and rounding, and both put the kRunExportHeader
// titles on top. WriteRunExport picks the format: the CSV text is built whole in memory before
// ReplaceFile gets it, while the workbook is written cell by cell, split into sheets, and closed
// with finish(). Texts taken from the run pass through NeutraliseFormula on the way.
std::string TextCell(const std::string& text) {
    return recordings::NeutraliseFormula(text);
}

void WriteHeader(base::XlsxWorkbookWriter& writer) {
    int column = 0;
    for (const char* title : kRunExportHeader) {
        writer.write({1, ++column, std::string(title)});
    }
}

}  // namespace

std::array<base::ExportCell::Value, kRunExportHeader.size()> RunExportRow(const Run& run,
                                                                          std::size_t index) {
    const RunLabel& label = run.labelOf(index);
    const PointOrigin origin = run.originOf(index);
    return {TextCell(run.timeText(index)),
            recordings::ExportValueCell(run.store().value(index)),
            TextCell(label.unit),
            TextCell(label.function),
            TextCell(run.sources()[origin.source].name),
            static_cast<std::int64_t>(origin.point_number)};
}

std::string RunCsv(const Run& run) {
    std::string csv;
    csv.reserve(64 + run.size() * 60);
    for (const char* title : kRunExportHeader) {
        // The text is empty only before the first title, so no comma leads the line.
        csv += (csv.empty() ? "" : ",") + std::string(title);
    }
    csv += "\r\n";
    for (std::size_t i = 0; i < run.size(); ++i) {
        // A flag is needed here because `csv` already holds the header.
        bool first = true;
        for (const base::ExportCell::Value& cell : RunExportRow(run, i)) {
            if (!first) {
                csv += ',';
            }
            first = false;
            csv += base::CsvCellText(cell);
        }
        csv += "\r\n";
    }
    return csv;
}

std::string RunSheetName(std::size_t number) {
    // Sheet 0 is "Run" and sheet 1 is "Run 2", as people count from one.
    return number == 0 ? std::string("Run") : "Run " + std::to_string(number + 1);
}

void WriteRunExport(const Run& run, recordings::ExportFormat format, const std::string& path,
                    std::size_t rows_per_sheet) {
    if (format == recordings::ExportFormat::Csv) {
        recordings::ReplaceFile(path, RunCsv(run));
        return;
    }
    if (format != recordings::ExportFormat::Xlsx) {
        throw std::runtime_error("a run is exported as .csv or .xlsx, not as " + path);
    }
    base::XlsxWorkbookWriter writer(path, true);
    // With six titles this is column 8, which leaves column 7 blank between the data and the note.
    const int note_column = static_cast<int>(kRunExportHeader.size()) + 2;
    // The test for sheet 0 gives an empty run one sheet with its header. `rows_per_sheet` must be
    // at least 1, or `first` would not advance.
    for (std::size_t first = 0, sheet = 0; first < run.size() || sheet == 0; ++sheet) {
        writer.addSheet(RunSheetName(sheet));
        WriteHeader(writer);
        const std::size_t end = std::min(run.size(), first + rows_per_sheet);
        // Five points at two per sheet fill three sheets; the first two get the note, the last
        // does not.
        if (end < run.size()) {
            writer.write({1, note_column,
                          "A sheet holds " + std::to_string(rows_per_sheet) +
                              " points: the run goes on in sheet " + RunSheetName(sheet + 1)});
        }
        int row = 2;
        for (std::size_t i = first; i < end; ++i, ++row) {
            int column = 0;
            for (base::ExportCell::Value& cell : RunExportRow(run, i)) {
                writer.write({row, ++column, std::move(cell)});
            }
        }
        first = end;
    }
    writer.finish();
}

}  // namespace md::run
