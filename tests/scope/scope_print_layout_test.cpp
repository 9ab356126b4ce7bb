// SPDX-License-Identifier: GPL-3.0-or-later
// The page layouts of the oscilloscope window's printouts, as arithmetic.
#include "core/scope/scope_print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace md::scope {
namespace {

// A page of 1300 x 8000 device pixels with a 152-pixel line: u = 10,
// h = 100 and R = (8000 - 400) / 152 = 50 rows per page.
constexpr recordings::PageMetrics kPage{1300, 8000, 152};
constexpr recordings::PrintMoment kNow{2026, 12, 16, 9, 5, 3};
// A font narrower than a column unit per character, and one much wider.
int Narrow(std::string_view text) {
    return static_cast<int>(text.size()) * 5;
}
int Wide(std::string_view text) {
    return static_cast<int>(text.size()) * 30;
}

const recordings::PrintedText* Find(const recordings::PrintedPage& page, const std::string& text) {
    const auto it = std::find_if(page.texts.begin(), page.texts.end(),
                                 [&](const recordings::PrintedText& t) { return t.text == text; });
    return it != page.texts.end() ? &*it : nullptr;
}

TEST(ScopeDataPages, BreakPagesEveryFiftyRowsAndNumberTheLastPageSeven) {
    WaveformInfo info;
    info.capture_type = 2;
    const std::vector<double> data(300, 1.5);
    const auto pages = ScopeDataPages(info, data, false, kPage, Narrow, kNow);
    ASSERT_EQ(pages.size(), 7u);
    // The first page: the readouts, the titles at h + 7g, rows from n = 8 to 49.
    EXPECT_TRUE(Find(pages[0], "Data Table"));
    EXPECT_EQ(Find(pages[0], "Status:")->y, 100 + 5 * 152);
    EXPECT_TRUE(Find(pages[0], "REC"));
    EXPECT_EQ(Find(pages[0], "Amplitude")->y, 100 + 7 * 152);
    EXPECT_FALSE(Find(pages[0], "Frequency"));
    EXPECT_EQ(Find(pages[0], "1")->y, 9 * 152 + 100);
    // n = 50 (point 43) closes the first page at row R + 1.
    EXPECT_EQ(Find(pages[0], "43")->y, 51 * 152 + 100);
    EXPECT_FALSE(Find(pages[0], "44"));
    EXPECT_TRUE(Find(pages[0], "Page -1-"));
    EXPECT_EQ(Find(pages[1], "Amplitude")->y, 100 + 152) << "titles right under the heading";
    EXPECT_TRUE(Find(pages[1], "44"));
    EXPECT_TRUE(Find(pages[6], "300"));
    EXPECT_TRUE(Find(pages[6], "Page -7-"));
    EXPECT_EQ(Find(pages[6], "Page -7-")->x, 10 + 1300 / 3);
    const std::string time = "Time: 2026-12-16  9:5:3";
    EXPECT_EQ(Find(pages[6], time)->x, 1300 / 3 - 10 * static_cast<int>(time.size()));
    EXPECT_EQ(pages[6].rules.back().x2, 470);
}

// The last page carries the number of the pages printed, wherever the table
// ends: on the last line of a page, on the line before, or just after a break.
TEST(ScopeDataPages, TheLastPageIsNumberedAsThePagesPrinted) {
    const struct {
        int points;
        std::size_t pages;
    } cases[] = {{293, 6}, {292, 6}, {291, 6}, {294, 7}, {1, 1}, {42, 1}, {43, 1}, {44, 2}};
    for (const auto& c : cases) {
        const std::vector<double> data(static_cast<std::size_t>(c.points), 0.0);
        const auto pages = ScopeDataPages(WaveformInfo{}, data, false, kPage, Narrow, kNow);
        ASSERT_EQ(pages.size(), c.pages) << c.points << " points";
        const std::string last = "Page -" + std::to_string(c.pages) + "-";
        EXPECT_TRUE(Find(pages.back(), std::to_string(c.points))) << c.points << " points";
        EXPECT_TRUE(Find(pages.back(), last)) << c.points << " points: " << last;
    }
}

TEST(ScopeDataPages, AWideFontMovesTheFooterTimeLeftOfThePageNumber) {
    const std::vector<double> data(10, 0.0);
    const auto pages = ScopeDataPages(WaveformInfo{}, data, false, kPage, Wide, kNow);
    const std::string time = "Time: 2026-12-16  9:5:3";
    const recordings::PrintedText* footer_time = Find(pages[0], time);
    ASSERT_TRUE(footer_time);
    EXPECT_LE(footer_time->x + Wide(time), Find(pages[0], "Page -1-")->x);
}

TEST(ScopeDataPages, TheSpectrumViewPrintsEachBinsFrequency) {
    WaveformInfo info;
    info.capture_type = 3;
    info.time_base = 2;
    const std::vector<double> data(120, 42.0);
    const auto pages = ScopeDataPages(info, data, true, kPage, Narrow, kNow);
    EXPECT_TRUE(Find(pages[0], "Frequency"));
    const recordings::PrintedText* bin10 = Find(pages[0], "50Hz");
    ASSERT_TRUE(bin10);
    EXPECT_EQ(bin10->x, 250);
    EXPECT_EQ(bin10->y, Find(pages[0], "11")->y) << "on the row of point 11 (bin 10)";
}

TEST(ScopeGraphLayout, KeepsTheScreensVisibleWindowOnTheUpperHalf) {
    WaveformInfo info;
    info.trigger_edge = 3;
    const recordings::ScreenScales screen{600, 400, 0.5, 0.02};
    const ScopeGraphLayout layout = LayOutScopeGraph(info, kPage, screen, Narrow);
    EXPECT_EQ(layout.width, 1300);
    EXPECT_EQ(layout.height, 3900);
    EXPECT_EQ(layout.side_margin, 43);
    EXPECT_EQ(layout.top_margin, 228);
    EXPECT_EQ(layout.font_height, 100);
    EXPECT_DOUBLE_EQ(layout.x_scale * (1300 - 2 * 43), 300);
    EXPECT_DOUBLE_EQ(layout.y_scale * (3900 - 2 * 228), 8);
    const recordings::PrintedText* trigger = nullptr;
    for (const auto& text : layout.texts) {
        if (text.text == "NO") {
            trigger = &text;
        }
    }
    ASSERT_TRUE(trigger) << "the printouts say NO for a pulse trigger";
    EXPECT_EQ(trigger->x, 150);
    EXPECT_EQ(trigger->y, 4000 + 6 * 152);
}

}  // namespace
}  // namespace md::scope
