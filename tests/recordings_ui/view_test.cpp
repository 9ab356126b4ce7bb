// SPDX-License-Identifier: GPL-3.0-or-later
// The recording view on its own: pages, layout, data list and scroll bars.
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>

#include <gtest/gtest.h>

#include "app/graph/graph_dlg.h"
#include "app/recordings/data_list_model.h"
#include "app/recordings/my_zerip_view.h"

namespace md {
namespace {

recordings::Recording PointsRecording(int count) {
    recordings::Recording recording;
    protocol::Reading reading;
    reading.ol_value = 1000;
    for (int i = 0; i < count; ++i) {
        recording.doc.AddPoint(0, "V", i, "t", "VDC", i % 7, 0, reading);
    }
    return recording;
}

TEST(RecordingView, ShowsTheGraphPageFirstAndOnePageAtATime) {
    const recordings::Recording recording;
    recordings_ui::CMyZeripView view(&recording);
    view.resize(800, 600);
    view.show();

    EXPECT_EQ(view.tabs().count(), 3);
    EXPECT_EQ(view.tabs().tabText(0), QStringLiteral("Graph"));
    EXPECT_EQ(view.tabs().tabText(1), QStringLiteral("Data List"));
    EXPECT_EQ(view.tabs().tabText(2), QStringLiteral("Summary"));
    EXPECT_FALSE(view.copyGraphButton().isEnabled());
    EXPECT_TRUE(view.summary().isReadOnly());
    EXPECT_TRUE(view.summary().toPlainText().isEmpty());

    struct Shown {
        bool graph, scroll_bars, list, summary;
    };
    const Shown expected[] = {
        {true, true, false, false}, {false, false, true, false}, {false, false, false, true}};
    for (int page : {1, 2, 0}) {
        view.tabs().setCurrentIndex(page);
        EXPECT_EQ(view.graph().isVisible(), expected[page].graph) << page;
        EXPECT_EQ(view.verticalScrollBar().isVisible(), expected[page].scroll_bars) << page;
        EXPECT_EQ(view.horizontalScrollBar().isVisible(), expected[page].scroll_bars) << page;
        EXPECT_EQ(view.dataList().isVisible(), expected[page].list) << page;
        EXPECT_EQ(view.summary().isVisible(), expected[page].summary) << page;
    }
}

// The graph stops where the horizontal bar begins, so that the bar never
// covers the X labels in its bottom margin; the list and the summary, which
// have no bar, keep the whole page.
TEST(RecordingView, LaysOutItsPagesAndScrollBarsOnEveryResize) {
    const recordings::Recording recording;
    recordings_ui::CMyZeripView view(&recording);
    view.resize(800, 600);
    view.show();
    EXPECT_EQ(view.graph().geometry(), QRect(30, 60, 740, 515));
    EXPECT_EQ(view.dataList().geometry(), QRect(30, 60, 740, 520));
    EXPECT_EQ(view.summary().geometry(), QRect(30, 60, 740, 520));
    EXPECT_EQ(view.verticalScrollBar().geometry(), QRect(12, 60, 19, 515));
    EXPECT_EQ(view.horizontalScrollBar().geometry(), QRect(30, 575, 740, 20));

    view.resize(1000, 700);
    EXPECT_EQ(view.graph().geometry(), QRect(30, 60, 940, 615));
    EXPECT_EQ(view.horizontalScrollBar().geometry(), QRect(30, 675, 940, 20));
}

// At every size the graph's bottom margin, where its X labels stand, is in
// sight above the horizontal scroll bar.
TEST(RecordingView, TheScrollBarLeavesTheXLabelsInSightAtEverySize) {
    const recordings::Recording recording;
    recordings_ui::CMyZeripView view(&recording);
    view.show();
    for (const QSize size : {recordings_ui::CMyZeripView::usableMinimum(), QSize(800, 600),
                             QSize(1237, 811), QSize(2400, 1500)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        const QRect graph = view.graph().geometry();
        const QRect bar = view.horizontalScrollBar().geometry();
        EXPECT_FALSE(graph.intersects(bar)) << graph.bottom() << " reaches " << bar.top();
        EXPECT_EQ(graph.bottom() + 1, bar.top());
        EXPECT_EQ(view.verticalScrollBar().geometry().bottom(), graph.bottom());
        EXPECT_TRUE(view.rect().contains(bar));
    }
}

TEST(RecordingView, TheDataListHasTheColumnsOfARecording) {
    const recordings::Recording recording;
    recordings_ui::CMyZeripView view(&recording);
    const QStringList titles = {"ID", "Data Time", "Unit", "Value", "Type", "Remark"};
    const int widths[] = {70, 150, 80, 80, 80, 60};
    // The longest texts of the Unit and Type columns are never cut, whatever the font.
    const QString longest[] = {"", "", "Crest Factor", "", "PeakAverage", ""};
    ASSERT_EQ(view.dataListModel().columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(view.dataListModel().headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_GE(view.dataList().columnWidth(c), widths[c]);
        EXPECT_GE(view.dataList().columnWidth(c),
                  view.dataList().fontMetrics().horizontalAdvance(longest[c]) + 8);
    }
    EXPECT_FALSE(view.dataList().isSortingEnabled());
    EXPECT_EQ(view.dataList().selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(RecordingView, ADroppedThumbMovesTheGraphWindow) {
    const recordings::Recording recording = PointsRecording(100);
    recordings_ui::CMyZeripView view(&recording);
    view.resize(800, 600);
    view.show();
    graph::CGraphDlg& graph = view.graph();
    // Zoomed into 20 of 100 points, 10 of the 0..20 values.
    graph.SetYRange(20, 0);
    graph.grab();  // the X range grows to take all 100 points
    graph.setVisibleWindow(0, 20.0 / graph.axes().width_px, 10, 10.0 / graph.axes().height_px);
    QScrollBar& horizontal = view.horizontalScrollBar();
    ASSERT_GE(horizontal.maximum(), 40);

    horizontal.setSliderDown(true);
    horizontal.setSliderPosition(40);
    EXPECT_EQ(graph.axes().x_view_min, 0) << "the graph moves when the thumb is dropped";
    horizontal.setSliderDown(false);
    EXPECT_EQ(graph.axes().x_view_min, 40);
    const paint::PlotMapping map(graph.axes(), graph::CGraphDlg::kSideMargin,
                                 graph::CGraphDlg::kTopMargin, graph.axes().height_px,
                                 graph.axes().x_scale, graph.axes().y_scale);
    EXPECT_EQ(map.x(40), graph::CGraphDlg::kSideMargin) << "point 40 is at the left edge";

    horizontal.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(graph.axes().x_view_min, 41);
    horizontal.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(graph.axes().x_view_min, 41) << "a click beside the thumb does nothing";
}

TEST(RecordingView, TheVerticalBarCountsFromTheTopAndStopsAtTheBottom) {
    const recordings::Recording recording = PointsRecording(10);
    recordings_ui::CMyZeripView view(&recording);
    view.resize(800, 600);
    view.show();
    graph::CGraphDlg& graph = view.graph();
    graph.SetYRange(20, 0);
    graph.setVisibleWindow(0, graph.axes().x_scale, 10, 10.0 / graph.axes().height_px);
    QScrollBar& vertical = view.verticalScrollBar();
    EXPECT_EQ(vertical.value(), 0) << "the window shows the top of the full range";
    EXPECT_EQ(vertical.maximum(), 10);

    vertical.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_DOUBLE_EQ(graph.axes().y_view_min, 9);
    vertical.setValue(10);  // the thumb dropped at the bottom
    EXPECT_DOUBLE_EQ(graph.axes().y_view_min, 0);
    vertical.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_DOUBLE_EQ(graph.axes().y_view_min, 0) << "line down at the bottom does nothing";
    vertical.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_DOUBLE_EQ(graph.axes().y_view_min, 1);
}

}  // namespace
}  // namespace md
