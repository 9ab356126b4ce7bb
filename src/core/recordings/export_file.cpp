// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/export_file.h"

#include <cmath>
#include <utility>

#include "core/recordings/file_io.h"
#include "core/recordings/view_texts.h"

namespace md::recordings {

base::ExportCell::Value ExportValueCell(double value) {
    if (IsOverload(value, OverloadRule::Exact) || !std::isfinite(value)) {
        return IsOverload(value, OverloadRule::Exact) ? std::string("OL") : Fixed4(value);
    }
    return std::round(value * 1e4) / 1e4;
}

std::vector<base::ExportCell> ExportWorkbookCells(const CMyZeripDoc& doc) {
    const std::vector<CObData>& points = doc.list0();
    if (points.empty()) {
        return {};
    }
    std::vector<base::ExportCell> cells;
    cells.reserve(15 + points.size() * 5);
    auto add = [&cells](int row, int column, base::ExportCell::Value value) {
        cells.emplace_back(row, column, std::move(value));
    };
    add(1, 1, "StartTime");
    add(1, 2, doc.first_time);
    add(2, 1, "Max");
    add(2, 2, Fixed4(doc.maximum) + " @ " + doc.maximum_time);
    add(3, 1, "Min");
    add(3, 2, Fixed4(doc.minimum) + " @ " + doc.minimum_time);
    add(4, 1, "Average");
    add(4, 2, ExportValueCell(doc.average));
    add(5, 1, "EndTime");
    add(5, 2, points.back().time);
    int column = 0;
    for (const char* title : {"ID", "Unit", "Value", "Type", "DateTime"}) {
        add(6, ++column, title);
    }
    int row = 7;
    for (const CObData& point : points) {
        add(row, 1, std::int64_t{row - 6});
        add(row, 2, point.unit);
        add(row, 3, ExportValueCell(point.value));
        add(row, 4, point.function);
        add(row, 5, point.time);
        ++row;
    }
    return cells;
}

void WriteExportFile(const CMyZeripDoc& doc, ExportFormat format, const std::string& path) {
    if (format == ExportFormat::Xlsx) {
        base::WriteXlsxWorkbook(path, ExportWorkbookCells(doc));
    } else {
        ReplaceFile(path, ExportText(doc, format));
    }
}

}  // namespace md::recordings
