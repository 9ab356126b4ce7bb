// SPDX-License-Identifier: GPL-3.0-or-later
// Print Data: the table's pages, rows, page breaks and footers.
#include "core/recordings/print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace md::test {
namespace {

using recordings::PageMetrics;
using recordings::PrintedPage;
using recordings::PrintMoment;

// F = 8000 / 80 = 100 and R = (8000 - 400) / 152 = 50 rows; e = 6000 / 130 = 46.
constexpr PageMetrics kPage{6000, 8000, 152};
constexpr int kE = 46;
constexpr PrintMoment kNow{2026, 12, 15, 9, 5, 7};

// A font whose characters are one column unit wide, as the layout assumes.
int ColumnWidth(std::string_view text) {
    return static_cast<int>(text.size()) * kE;
}

recordings::CMyZeripDoc Recording(int points) {
    recordings::CMyZeripDoc doc;
    for (int i = 1; i <= points; ++i) {
        doc.list0().push_back({1.25 * i, "V", 1.0, i, "2026-12-15 09:00:00", "VDC", 1000.0f});
    }
    doc.first_time = "2026-12-15 09:00:00";
    doc.maximum = 12.345;
    doc.maximum_time = "09:00:10";
    doc.minimum = -1.5;
    doc.minimum_time = "09:00:01";
    doc.average = 3.0;
    return doc;
}

// The numbers in the ID column of a page (texts at x = 4e that are numbers).
std::vector<int> RowNumbers(const PrintedPage& page) {
    std::vector<int> numbers;
    for (const auto& text : page.texts) {
        if (text.x == 4 * kE && !text.text.empty() &&
            std::all_of(text.text.begin(), text.text.end(), ::isdigit)) {
            numbers.push_back(std::stoi(text.text));
        }
    }
    return numbers;
}

std::string PageFooter(const PrintedPage& page) {
    for (const auto& text : page.texts) {
        if (text.text.rfind("Page -", 0) == 0) {
            EXPECT_EQ(text.y, kPage.height - 100);
            return text.text;
        }
    }
    return {};
}

TEST(PrintDataPages, RowsPerPageFollowFromThePageAndTheFont) {
    EXPECT_EQ(recordings::DataFontHeight(kPage.height), 100);
    EXPECT_EQ(recordings::DataRowsPerPage(kPage), 50);
    // A page too small for a row still takes one per page.
    EXPECT_EQ(recordings::DataRowsPerPage({100, 100, 500}), 1);
}

struct PagingCase {
    int points;
    std::vector<std::pair<int, int>> rows_per_page;  // first and last point of each page
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, PagesHoldTheirRowsAndAreNumberedInOrder) {
    const PagingCase& c = GetParam();
    const auto pages = recordings::PrintDataPages(Recording(c.points), kPage, ColumnWidth, kNow);
    ASSERT_EQ(pages.size(), c.rows_per_page.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<int> rows = RowNumbers(pages[i]);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), c.rows_per_page[i].first);
        EXPECT_EQ(rows.back(), c.rows_per_page[i].second);
        EXPECT_EQ(pages[i].rules.size(), rows.size());
        EXPECT_EQ(PageFooter(pages[i]), "Page -" + std::to_string(i + 1) + "-");
    }
}

INSTANTIATE_TEST_SUITE_P(PrintDataPages, Paging,
                         ::testing::Values(PagingCase{1, {{1, 1}}},
                                           // the last row on the first page's bottom line: no empty
                                           // page follows, and a single page is "Page -1-"
                                           PagingCase{43, {{1, 43}}}, PagingCase{44, {{1, 44}}},
                                           PagingCase{45, {{1, 44}, {45, 45}}},
                                           PagingCase{100, {{1, 44}, {45, 94}, {95, 100}}}));

TEST(PrintDataPages, FirstPageHeaderRowsAndFooterStandWhereTheLayoutPutsThem) {
    recordings::CMyZeripDoc doc = Recording(2);
    doc.list0()[1].value = -500000.0;  // overload
    const auto pages = recordings::PrintDataPages(doc, kPage, ColumnWidth, kNow);
    ASSERT_EQ(pages.size(), 1u);
    const auto& texts = pages[0].texts;
    const auto has = [&texts](int x, int y, const std::string& text) {
        return std::find(texts.begin(), texts.end(), recordings::PrintedText{x, y, text}) !=
               texts.end();
    };
    const int f = 100, l = 152, m = l + f;
    EXPECT_TRUE(has(6000 / 4 - 5 * kE, f, "Data Table"));
    EXPECT_TRUE(has(4 * kE, m, "Start Time"));
    EXPECT_TRUE(has(15 * kE, m, "2026-12-15 09:00:00"));
    EXPECT_TRUE(has(15 * kE, f + 2 * l, "12.35   09:00:10"));
    EXPECT_TRUE(has(15 * kE, f + 3 * l, "-1.50   09:00:01"));
    EXPECT_TRUE(has(15 * kE, f + 4 * l, "3.00"));
    EXPECT_TRUE(has(42 * kE, f + 7 * l, "Value"));
    // Point 1 on line 7, point 2 (overload) on line 8.
    EXPECT_TRUE(has(42 * kE, m + 7 * l, "1.25"));
    EXPECT_TRUE(has(42 * kE, m + 8 * l, "OL"));
    EXPECT_EQ(pages[0].rules.front(), (recordings::PrintedRule{4 * kE, 47 * kE, m + 7 * l}));
    const std::string time = "Time: 2026-12-15  9:5:7";
    EXPECT_TRUE(has(6000 / 3 - static_cast<int>(time.size()) * kE, 8000 - f, time));
    EXPECT_TRUE(has(6000 / 3 + kE, 8000 - f, "Page -1-"));
}

// A printer font wider than the layout assumes: the footer's time moves left
// of the page number, the header's values right of their labels.
TEST(PrintDataPages, AWideFontKeepsTextsApart) {
    const auto wide = [](std::string_view text) { return static_cast<int>(text.size()) * 2 * kE; };
    const auto pages = recordings::PrintDataPages(Recording(1), kPage, wide, kNow);
    ASSERT_EQ(pages.size(), 1u);
    const std::string time = "Time: 2026-12-15  9:5:7";
    const auto& texts = pages[0].texts;
    const int width = static_cast<int>(time.size()) * 2 * kE;
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        recordings::PrintedText{6000 / 3 - width, 8000 - 100, time}),
              texts.end());
    // "Start Time" ends at 4e + 20e; a space later, at 26e, the values begin.
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        recordings::PrintedText{26 * kE, 152 + 100, "2026-12-15 09:00:00"}),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        recordings::PrintedText{26 * kE, 100 + 4 * 152, "3.00"}),
              texts.end());
}

TEST(PrintDataPages, LaterPagesRepeatTheTitleAndColumnsOnly) {
    const auto pages = recordings::PrintDataPages(Recording(45), kPage, ColumnWidth, kNow);
    ASSERT_EQ(pages.size(), 2u);
    const auto& texts = pages[1].texts;
    EXPECT_EQ(texts[0], (recordings::PrintedText{6000 / 4 - 4 * kE, 100, "Data Table"}));
    EXPECT_EQ(texts[1], (recordings::PrintedText{4 * kE, 252, "ID"}));
    // Point 45 is line k = 51, the first line of page 2.
    EXPECT_EQ(texts[5], (recordings::PrintedText{4 * kE, 252 + 152, "45"}));
}

TEST(PrintDataPages, AnEmptyRecordingPrintsNothing) {
    EXPECT_TRUE(recordings::PrintDataPages(Recording(0), kPage, ColumnWidth, kNow).empty());
}

TEST(PrintGraphLayout, GraphHalfPageScalesAndStatisticsTexts) {
    recordings::CMyZeripDoc doc = Recording(3);
    doc.last_time = "2026-12-15 09:00:30";
    doc.count = 3;
    doc.doc_function = "VDC";
    const auto width = [](std::string_view text) { return static_cast<int>(text.size()) * 10; };
    const recordings::ScreenScales screen{1000, 600, 0.02, 0.01};
    const auto layout = recordings::PrintGraphLayout(doc, {6000, 8000, 100}, screen, width, kNow);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->font_height, 100);
    EXPECT_EQ(layout->side_margin, 600);
    EXPECT_EQ(layout->top_margin, 400);
    EXPECT_EQ(layout->graph_width, 6000);
    EXPECT_EQ(layout->graph_height, 4000);
    // The printout shows the screen's visible window: 20 points over 4800 pixels,
    // 6 units over 3200.
    EXPECT_DOUBLE_EQ(layout->x_scale, 20.0 / 4800);
    EXPECT_DOUBLE_EQ(layout->y_scale, 6.0 / 3200);

    const std::vector<recordings::PrintedText> expected{
        {(6000 - 50) / 2, 100, "Graph"},
        {(6000 - 160) / 2, 200, "15/12/2026 9:5:7"},
        {600, 4000, "Start Time:    2026-12-15 09:00:00"},
        {600, 4100, "End Time:    2026-12-15 09:00:30"},
        {600, 4200, "Maximum:    12.3450"},
        {600 + 190 + 20, 4200, "09:00:10"},
        {600, 4300, "Minimum:    -1.5000"},
        {600 + 190 + 20, 4300, "09:00:01"},
        {600, 4400, "Average:    3.0000"},
        {600, 4500, "Data Number:   3"},
        {600, 4600, "Function:   VDC"},
    };
    EXPECT_EQ(layout->texts, expected);
}

// Each extreme's time stands 20 pixels after its value, or two spaces of the
// printer's font when those are wider: on a fine printer 20 pixels are a
// fraction of a millimetre, and the value and the time would run together.
TEST(PrintGraphLayout, AnExtremesTimeStandsClearOfItsValueAtEveryResolution) {
    const recordings::CMyZeripDoc doc = Recording(3);
    const recordings::ScreenScales screen{1000, 600, 0.02, 0.01};
    const struct {
        int char_width;  // pixels of one character of the printer's font
        int gap;
    } cases[] = {{1, 20}, {10, 20}, {11, 22}, {60, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.char_width);
        const auto width = [&c](std::string_view text) {
            return static_cast<int>(text.size()) * c.char_width;
        };
        const auto layout =
            recordings::PrintGraphLayout(doc, {6000, 8000, 100}, screen, width, kNow);
        ASSERT_TRUE(layout.has_value());
        for (const std::string& time : {doc.maximum_time, doc.minimum_time}) {
            const auto at = std::find_if(layout->texts.begin(), layout->texts.end(),
                                         [&](const auto& t) { return t.text == time; });
            ASSERT_NE(at, layout->texts.end());
            const recordings::PrintedText& value = *(at - 1);
            EXPECT_EQ(at->x - (value.x + width(value.text)), c.gap) << value.text;
        }
    }
}

TEST(PrintGraphLayout, NothingForAnEmptyRecording) {
    const auto width = [](std::string_view) { return 0; };
    EXPECT_FALSE(recordings::PrintGraphLayout(Recording(0), kPage, {1000, 600, 1, 1}, width, kNow));
}

}  // namespace
}  // namespace md::test
