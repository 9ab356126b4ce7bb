// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/text_export.h"

#include "core/base/format_text.h"
#include "core/base/spreadsheet_writer.h"
#include "core/base/text_encoding.h"
#include "core/recordings/view_texts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace md::recordings {
namespace {

std::string ValueCell(double value) {
    return IsOverload(value, OverloadRule::Exact) ? std::string("OL") : Fixed4(value);
}

}  // namespace

std::string NeutraliseFormula(const std::string& cell) {
    if (!cell.empty() && std::string_view("=+-@").find(cell.front()) != std::string_view::npos) {
        return "'" + cell;
    }
    return cell;
}

std::string ExportXls(const CMyZeripDoc& doc) {
    const auto& points = doc.list0();
    if (points.empty()) {
        return {};
    }
    std::string text;
    text.reserve(200 + points.size() * 64);
    text += "StartTime\t" + NeutraliseFormula(doc.first_time) + "\t\n";
    text += "Max\t" + Fixed4(doc.maximum) + " @ " + NeutraliseFormula(doc.maximum_time) + "\t\n";
    text += "Min\t" + Fixed4(doc.minimum) + " @ " + NeutraliseFormula(doc.minimum_time) + "\t\n";
    text += "Average\t" + Fixed4(doc.average) + "\t\n";
    text += "EndTime\t" + NeutraliseFormula(points.back().time) + "\t\n";
    text += "ID\tUnit\tValue\tType\tDateTime\t\n";
    int id = 0;
    for (const CObData& p : points) {
        text += base::FormatText("%d\t", ++id);
        text += NeutraliseFormula(p.unit) + "\t";
        text += ValueCell(p.value) + "\t";
        text += NeutraliseFormula(p.function) + "\t";
        text += NeutraliseFormula(p.time) + "\t\n";
    }
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    base::AppendUtf16Le(bytes, base::Utf8ToUtf16(text));
    return bytes;
}

std::string ExportCsv(const CMyZeripDoc& doc) {
    std::string csv = "ID,Unit,Value,Type,DateTime\r\n";
    int id = 0;
    for (const CObData& p : doc.list0()) {
        csv += base::FormatText("%d", ++id);
        csv += "," + base::CsvField(NeutraliseFormula(p.unit));
        csv += "," + ValueCell(p.value);
        csv += "," + base::CsvField(NeutraliseFormula(p.function));
        csv += "," + base::CsvField(NeutraliseFormula(p.time)) + "\r\n";
    }
    return csv;
}

std::optional<ExportFormat> ExportFormatOfPath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".xls") {
        return ExportFormat::Xls;
    }
    if (extension == ".csv") {
        return ExportFormat::Csv;
    }
    if (extension == ".xlsx") {
        return ExportFormat::Xlsx;
    }
    return std::nullopt;
}

std::string ExportText(const CMyZeripDoc& doc, ExportFormat format) {
    return format == ExportFormat::Csv ? ExportCsv(doc) : ExportXls(doc);
}

}  // namespace md::recordings
