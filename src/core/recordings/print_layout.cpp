// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/print_layout.h"

#include "core/base/format_text.h"
#include "core/recordings/view_texts.h"

#include <algorithm>

namespace md::recordings {
namespace {

// The table's geometry, all derived from the page: column unit e, font height
// F, line height L and the top of the table area m = L + F.
struct DataGeometry {
    int e;
    int font;
    int line;
    int top;
    int rows;
};

DataGeometry GeometryOf(const PageMetrics& page) {
    const int font = DataFontHeight(page.height);
    return {page.width / 130, font, page.line_height, page.line_height + font,
            DataRowsPerPage(page)};
}

void ColumnTitles(PrintedPage& out, const DataGeometry& g, int y) {
    out.texts.push_back({4 * g.e, y, "ID"});
    out.texts.push_back({11 * g.e, y, "DateTime"});
    out.texts.push_back({33 * g.e, y, "Unit"});
    out.texts.push_back({42 * g.e, y, "Value"});
}

void FirstPageHeader(PrintedPage& out, const CMyZeripDoc& doc, const PageMetrics& page,
                     const DataGeometry& g, const TextWidth& text_width) {
    const int e = g.e;
    const int f = g.font;
    const int l = g.line;
    // The values share one column, right of the widest label.
    int value_x = 15 * e;
    for (const char* label : {"Start Time", "MaxNUM", "MinNUM", "Average"}) {
        value_x = ValueX(value_x, 4 * e, label, text_width);
    }
    out.texts.push_back({page.width / 4 - 5 * e, f, "Data Table"});
    out.texts.push_back({4 * e, g.top, "Start Time"});
    out.texts.push_back({value_x, g.top, doc.first_time});
    out.texts.push_back({4 * e, f + 2 * l, "MaxNUM"});
    out.texts.push_back(
        {value_x, f + 2 * l, base::FormatText("%.2f", doc.maximum) + "   " + doc.maximum_time});
    out.texts.push_back({4 * e, f + 3 * l, "MinNUM"});
    out.texts.push_back(
        {value_x, f + 3 * l, base::FormatText("%.2f", doc.minimum) + "   " + doc.minimum_time});
    out.texts.push_back({4 * e, f + 4 * l, "Average"});
    out.texts.push_back({value_x, f + 4 * l, base::FormatText("%.2f", doc.average)});
    ColumnTitles(out, g, f + 7 * l);
}

void NextPageHeader(PrintedPage& out, const PageMetrics& page, const DataGeometry& g) {
    out.texts.push_back({page.width / 4 - 4 * g.e, g.font, "Data Table"});
    ColumnTitles(out, g, g.top);
}

void Row(PrintedPage& out, const DataGeometry& g, int number, const CObData& point, int y) {
    out.texts.push_back({4 * g.e, y, base::FormatText("%d", number)});
    out.texts.push_back({11 * g.e, y, point.time});
    out.texts.push_back({33 * g.e, y, point.unit});
    out.texts.push_back({42 * g.e, y,
                         IsOverload(point.value, OverloadRule::Exact)
                             ? std::string("OL")
                             : base::FormatText("%.2f", point.value)});
    out.rules.push_back({4 * g.e, 47 * g.e, y});
}

}  // namespace

void AddPageFooter(PrintedPage& out, const PageMetrics& page, int unit, const TextWidth& text_width,
                   const PrintMoment& now, int page_number) {
    const std::string time = FooterTime(now);
    const int width = std::max(static_cast<int>(time.size()) * unit, text_width(time));
    const int y = page.height - DataFontHeight(page.height);
    out.texts.push_back({page.width / 3 - width, y, time});
    out.texts.push_back({page.width / 3 + unit, y, base::FormatText("Page -%d-", page_number)});
}

int ValueX(int wanted_x, int label_x, std::string_view label, const TextWidth& text_width) {
    return std::max(wanted_x, label_x + text_width(label) + text_width(" "));
}

int PagesFilled(int lines, int rows_per_page) {
    const int rows = std::max(1, rows_per_page);
    return std::max(1, (lines + rows - 1) / rows);
}

std::string FooterTime(const PrintMoment& now) {
    return base::FormatText("Time: %d-%d-%d  %d:%d:%d", now.year, now.month, now.day, now.hour,
                            now.minute, now.second);
}

int DataFontHeight(int page_height) {
    return page_height / 80;
}

int DataRowsPerPage(const PageMetrics& page) {
    if (page.line_height <= 0) {
        return 1;
    }
    // A page too small for a single row still gets one, rather than a
    // division by zero below.
    return std::max(1, (page.height - 4 * DataFontHeight(page.height)) / page.line_height);
}

std::vector<PrintedPage> PrintDataPages(const CMyZeripDoc& doc, const PageMetrics& page,
                                        const TextWidth& text_width, const PrintMoment& now) {
    const std::vector<CObData>& points = doc.list0();
    if (points.empty()) {
        return {};
    }
    const DataGeometry g = GeometryOf(page);
    const int n = static_cast<int>(points.size());
    std::vector<PrintedPage> pages(1);
    FirstPageHeader(pages.back(), doc, page, g, text_width);
    // Line k of the whole table: the first page's header takes lines 0 to 6.
    for (int k = 7; k <= n + 6; ++k) {
        const int j = k - 6;
        const int q = k % g.rows;
        if (q != 0) {
            Row(pages.back(), g, j, points[static_cast<std::size_t>(j - 1)], g.top + q * g.line);
            continue;
        }
        Row(pages.back(), g, j, points[static_cast<std::size_t>(j - 1)], g.top + g.rows * g.line);
        if (j == n) {
            break;  // the last row filled the page: no empty page after it
        }
        AddPageFooter(pages.back(), page, g.e, text_width, now, k / g.rows);
        pages.emplace_back();
        NextPageHeader(pages.back(), page, g);
    }
    // The last page's number counts the pages the table's lines fill.
    AddPageFooter(pages.back(), page, g.e, text_width, now, PagesFilled(n + 6, g.rows));
    return pages;
}

std::optional<GraphPrintLayout> PrintGraphLayout(const CMyZeripDoc& doc, const PageMetrics& page,
                                                 const ScreenScales& screen,
                                                 const TextWidth& text_width,
                                                 const PrintMoment& now) {
    if (doc.list0().empty()) {
        return std::nullopt;
    }
    GraphPrintLayout out;
    out.font_height = page.height / 80;
    out.side_margin = page.width / 10;
    out.top_margin = page.height / 20;
    out.graph_width = page.width;
    out.graph_height = page.height / 2;
    out.x_scale = screen.width_px * screen.x_scale / (page.width - 2 * out.side_margin);
    out.y_scale = screen.height_px * screen.y_scale / (out.graph_height - 2 * out.top_margin);

    const int l = page.line_height;
    const auto centred = [&](const std::string& text, int y) {
        out.texts.push_back({(page.width - text_width(text)) / 2, y, text});
    };
    centred("Graph", l);
    centred(base::FormatText("%d/%d/%d %d:%d:%d", now.day, now.month, now.year, now.hour,
                             now.minute, now.second),
            2 * l);
    const int s = out.side_margin;
    const int y = page.height / 2;
    // Each extreme's time follows its value after 20 pixels, or two spaces of
    // the font where those are wider: on a fine printer 20 pixels are a
    // fraction of a millimetre, and the two would run together.
    const int time_gap = std::max(20, text_width("  "));
    const auto extreme = [&](const std::string& text, const std::string& time, int line_y) {
        out.texts.push_back({s, line_y, text});
        out.texts.push_back({s + text_width(text) + time_gap, line_y, time});
    };
    out.texts.push_back({s, y, "Start Time:    " + doc.first_time});
    out.texts.push_back({s, y + l, "End Time:    " + doc.last_time});
    extreme(base::FormatText("Maximum:    %.4f", doc.maximum), doc.maximum_time, y + 2 * l);
    extreme(base::FormatText("Minimum:    %.4f", doc.minimum), doc.minimum_time, y + 3 * l);
    out.texts.push_back({s, y + 4 * l, base::FormatText("Average:    %.4f", doc.average)});
    out.texts.push_back({s, y + 5 * l, base::FormatText("Data Number:   %d", doc.count)});
    out.texts.push_back({s, y + 6 * l, "Function:   " + doc.doc_function});
    return out;
}

}  // namespace md::recordings
