// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <vector>

#include "core/recordings/print_layout.h"
#include "core/scope/waveform_record.h"

namespace md::scope {

// Print Data of the oscilloscope window: the shown points as a table ("ID",
// "Amplitude", and in the spectrum view "Frequency") under the capture's
// readouts, over as many pages as needed, with the data tables' footer
// (recordings::AddPageFooter, `text_width` measuring the table font) on
// each page. The table font is trunc(P_h / 80) high
// (recordings::DataFontHeight); `page.line_height` is its line height. A
// table that ends exactly at a page break starts no empty page.
std::vector<recordings::PrintedPage> ScopeDataPages(const WaveformInfo& info,
                                                    std::span<const double> data,
                                                    bool spectrum_view,
                                                    const recordings::PageMetrics& page,
                                                    const recordings::TextWidth& text_width,
                                                    const recordings::PrintMoment& now);

// Print Graph of the oscilloscope window: the scope graph in the upper half
// of the page (drawn by the window's drawing routine with these margins,
// font height and scales, which keep the screen's visible window), and the
// capture's readouts below it in the printer's font (`page.line_height`,
// `text_width`).
struct ScopeGraphLayout {
    int width = 0;   // the graph's drawing area: the page width ...
    int height = 0;  // ... by half the page height less 100
    int side_margin = 0;
    int top_margin = 0;
    int font_height = 0;
    double x_scale = 0;
    double y_scale = 0;
    std::vector<recordings::PrintedText> texts;
};
ScopeGraphLayout LayOutScopeGraph(const WaveformInfo& info, const recordings::PageMetrics& page,
                                  const recordings::ScreenScales& screen,
                                  const recordings::TextWidth& text_width);

}  // namespace md::scope
