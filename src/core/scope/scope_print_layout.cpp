// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/scope_print_layout.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/base/format_text.h"
#include "core/scope/scope_cursors.h"
#include "core/scope/scope_texts.h"

namespace md::scope {
namespace {

using recordings::PrintedPage;
using recordings::PrintedText;

// The readout lines under a title line at `top`, one line `step` apart, with
// the column unit `u`: the labels at 4u and their values where they stand on
// paper, or right after a label that the printer's font makes wider.
void Readouts(std::vector<PrintedText>& out, const WaveformInfo& info, int top, int step, int u,
              const recordings::TextWidth& text_width) {
    const struct {
        const char* label;
        int value_x;
        std::string value;
    } lines[] = {
        {"Date Time:", 16, CaptureDateText(info)},
        {"Voo:", 8, "   " + info.volts_per_div_label},
        {"Vp-p:", 9, "   " + info.vpp_text},
        {"Sample Rate:", 19, info.rate_label},
        {"Status:", 14, StatusText(info.capture_type)},
        {"Trigger:", 15, PrintTriggerText(info.trigger_edge)},
    };
    int y = top;
    for (const auto& line : lines) {
        y += step;
        out.push_back({4 * u, y, line.label});
        out.push_back(
            {recordings::ValueX(line.value_x * u, 4 * u, line.label, text_width), y, line.value});
    }
}

void ColumnTitles(std::vector<PrintedText>& out, int y, int u, bool spectrum_view) {
    out.push_back({4 * u, y, "ID"});
    out.push_back({14 * u, y, "Amplitude"});
    if (spectrum_view) {
        out.push_back({25 * u, y, "Frequency"});
    }
}

}  // namespace

std::vector<PrintedPage> ScopeDataPages(const WaveformInfo& info, std::span<const double> data,
                                        bool spectrum_view, const recordings::PageMetrics& page,
                                        const recordings::TextWidth& text_width,
                                        const recordings::PrintMoment& now) {
    const int h = recordings::DataFontHeight(page.height);
    const int u = page.width / 130;
    const int g = std::max(1, page.line_height);
    const int rows = std::max(1, (page.height - 4 * h) / g);
    const int points = static_cast<int>(data.size());

    std::vector<PrintedPage> pages(1);
    pages.back().texts.push_back({page.width / 4 - 5 * u, h, "Data Table"});
    Readouts(pages.back().texts, info, h, g, u, text_width);
    ColumnTitles(pages.back().texts, h + 7 * g, u, spectrum_view);

    for (int n = 8; n <= points + 7; ++n) {
        const int r = n % rows;
        const int y = (r == 0 ? rows + 1 : r + 1) * g + h;
        PrintedPage& current = pages.back();
        const int index = n - 8;
        current.texts.push_back({4 * u, y, base::FormatText("%d", n - 7)});
        current.texts.push_back(
            {14 * u, y, base::FormatText("%.2f", data[static_cast<std::size_t>(index)])});
        if (spectrum_view) {
            if (const std::optional<BinFrequency> bin = ExportBinFrequency(info.time_base, index)) {
                current.texts.push_back({25 * u, y, bin->value + bin->unit});
            }
        }
        current.rules.push_back({4 * u, 47 * u, y});
        if (r == 0) {
            recordings::AddPageFooter(current, page, u, text_width, now, n / rows);
            if (n == points + 7) {
                return pages;  // the table ends with the page
            }
            pages.emplace_back();
            pages.back().texts.push_back({page.width / 4 - 4 * u, h, "Data Table"});
            ColumnTitles(pages.back().texts, h + g, u, spectrum_view);
        }
    }
    // The last page's number counts the pages the table's lines (0 to
    // points + 7) fill.
    recordings::AddPageFooter(pages.back(), page, u, text_width, now,
                              recordings::PagesFilled(points + 8, rows));
    return pages;
}

ScopeGraphLayout LayOutScopeGraph(const WaveformInfo& info, const recordings::PageMetrics& page,
                                  const recordings::ScreenScales& screen,
                                  const recordings::TextWidth& text_width) {
    ScopeGraphLayout layout;
    const int width = page.width;    // H
    const int height = page.height;  // V
    layout.width = width;
    layout.height = height / 2 - 100;
    layout.side_margin = width / 30;
    layout.top_margin = height / 35;
    layout.font_height = height / 80;
    const int plot_width = std::max(1, width - 2 * layout.side_margin);
    const int plot_height = std::max(1, layout.height - 2 * layout.top_margin);
    layout.x_scale = screen.x_scale * screen.width_px / plot_width;
    layout.y_scale = screen.y_scale * screen.height_px / plot_height;

    const int u = width / 130;
    const int line = std::max(1, page.line_height);
    Readouts(layout.texts, info, height / 2, line, u, text_width);
    return layout;
}

}  // namespace md::scope
