// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/zerip_doc.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace md::recordings {

// A page's size in device pixels and the height of one printed line of the
// table font (its character height plus external leading), which only the
// printer's font can tell.
struct PageMetrics {
    int width = 0;        // P_w
    int height = 0;       // P_h
    int line_height = 0;  // L
};

// The local moment of printing, as the footers show it.
struct PrintMoment {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// One text with its top-left corner, or a horizontal rule, in device pixels.
struct PrintedText {
    int x = 0;
    int y = 0;
    std::string text;
    bool operator==(const PrintedText&) const = default;
};
struct PrintedRule {
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    bool operator==(const PrintedRule&) const = default;
};

// The width of a text in the font it is printed in, in device pixels.
using TextWidth = std::function<int(std::string_view)>;

struct PrintedPage {
    std::vector<PrintedText> texts;
    std::vector<PrintedRule> rules;
};

// The footers' time: "Time: %d-%d-%d  %d:%d:%d" of `now`.
std::string FooterTime(const PrintMoment& now);

// The footer of a data table's page, at y = P_h - F (F the table font's
// height): the time ending at P_w / 3, one column unit `unit` per character
// or further left when the font is wider, so that it never runs into
// "Page -N-", which stands one unit after P_w / 3.
void AddPageFooter(PrintedPage& out, const PageMetrics& page, int unit, const TextWidth& text_width,
                   const PrintMoment& now, int page_number);

// Where a value stands after its label at `label_x`: at `wanted_x`, or
// further right when the label in the printer's font reaches past it, so
// that the two never run together ("Start Time" and its time).
int ValueX(int wanted_x, int label_x, std::string_view label, const TextWidth& text_width);

// The number of pages a table of `lines` lines fills at `rows_per_page`
// lines a page: the last page's number.
int PagesFilled(int lines, int rows_per_page);

// The table font's height F = trunc(P_h / 80); the printer's font of that
// height gives PageMetrics::line_height.
int DataFontHeight(int page_height);

// Rows of the table on one page: (P_h - 4F) / L, at least 1.
int DataRowsPerPage(const PageMetrics& page);

// Print Data: the point table of list 0 over as many pages as it needs, with
// the statistics header on the first page, the column titles on every page,
// a rule under each row and the footer (AddPageFooter) on each page. Empty
// when the recording has no points (nothing is printed).
std::vector<PrintedPage> PrintDataPages(const CMyZeripDoc& doc, const PageMetrics& page,
                                        const TextWidth& text_width, const PrintMoment& now);

// The trend graph's plot size on the screen and its scales (units per pixel),
// which the printout keeps so that it shows the screen's visible window.
struct ScreenScales {
    int width_px = 0;
    int height_px = 0;
    double x_scale = 0;
    double y_scale = 0;
};

// Print Graph: the graph in the upper half of the page, drawn with these
// font height, margins and scales, and the titles and statistics as texts.
struct GraphPrintLayout {
    int font_height = 0;  // F = trunc(P_h / 80)
    int side_margin = 0;  // s = trunc(P_w / 10)
    int top_margin = 0;   // t = trunc(P_h / 20)
    int graph_width = 0;  // the graph's rectangle is (0, 0, P_w, P_h / 2)
    int graph_height = 0;
    double x_scale = 0;
    double y_scale = 0;
    std::vector<PrintedText> texts;
};

// `page.line_height` is the line height of the printer's default font and
// `text_width` measures a text in it (the titles are centred, each extreme's
// time stands 20 pixels after its value, or two spaces where those are
// wider). Nothing when list 0 is empty.
std::optional<GraphPrintLayout> PrintGraphLayout(const CMyZeripDoc& doc, const PageMetrics& page,
                                                 const ScreenScales& screen,
                                                 const TextWidth& text_width,
                                                 const PrintMoment& now);

}  // namespace md::recordings
