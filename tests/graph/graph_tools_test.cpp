// SPDX-License-Identifier: GPL-3.0-or-later
// The graph tools driven by real mouse events on the graph widget.
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "app/graph/graph_dlg.h"
#include "app/graph/show_data.h"
#include "graph_fixture.h"

namespace md {
namespace {

using graph::CGraphDlg;
using graph_test::Recording;
using graph_test::ShownGraph;

// The initial scales of the 600x400 graph: a 460x350 plot of X 0..20, Y -500..500.
constexpr double kXScale = 20.0 / 460;
constexpr double kYScale = 1000.0 / 350;

class GraphTools : public ::testing::Test {
  protected:
    GraphTools()
        : doc_(Recording(
              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 500000})),
          shown_(&doc_) {}

    CGraphDlg& graph() { return shown_.graph; }
    const paint::AxisSet& axes() { return shown_.graph.axes(); }

    void drag(int tool, QPoint from, const std::vector<QPoint>& path) {
        graph().setToolMode(tool);
        QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, from);
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            QTest::mouseMove(&graph(), path[i]);
        }
        QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, path.back());
    }
    void drag(int tool, QPoint from, QPoint to) { drag(tool, from, std::vector<QPoint>{to, to}); }

    recordings::CMyZeripDoc doc_;
    ShownGraph shown_;
};

TEST_F(GraphTools, ARectDragZoomsToTheRectangle) {
    QSignalSpy window_changed(&graph(), &CGraphDlg::visibleWindowChanged);
    drag(CGraphDlg::Rect, QPoint(200, 100), QPoint(100, 200));
    EXPECT_DOUBLE_EQ(axes().x_view_min, kXScale * 30);
    EXPECT_DOUBLE_EQ(axes().x_scale, kXScale * 100 / 460);
    EXPECT_NEAR(axes().y_view_min, -500 + kYScale * 175, 1e-9);
    EXPECT_DOUBLE_EQ(axes().y_scale, kYScale * 100 / 350);
    EXPECT_TRUE(graph().zoomed());
    EXPECT_GE(window_changed.count(), 1) << "the scroll bars follow";
}

TEST_F(GraphTools, RectDragsThatZoomNothing) {
    const struct {
        const char* what;
        QPoint from;
        std::vector<QPoint> path;
    } cases[] = {
        {"3 pixels high", {100, 100}, {{200, 103}, {200, 103}}},
        {"4 pixels wide", {100, 100}, {{104, 200}, {104, 200}}},
        {"left the window", {100, 100}, {{598, 200}, {300, 300}}},
        {"outside the plot", {50, 100}, {{300, 300}, {300, 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drag(CGraphDlg::Rect, c.from, c.path);
        EXPECT_DOUBLE_EQ(axes().x_scale, kXScale);
        EXPECT_DOUBLE_EQ(axes().y_scale, kYScale);
        EXPECT_FALSE(graph().zoomed());
        EXPECT_FALSE(graph().dragging());
    }
}

TEST_F(GraphTools, ReleasingARectOutsideThePlotClampsItToTheEdge) {
    drag(CGraphDlg::Rect, QPoint(100, 100), QPoint(590, 390));
    EXPECT_DOUBLE_EQ(axes().x_view_min, kXScale * 30);
    EXPECT_DOUBLE_EQ(axes().x_scale, kXScale * 430 / 460);
    EXPECT_DOUBLE_EQ(axes().y_view_min, -500);
    EXPECT_DOUBLE_EQ(axes().y_scale, kYScale * 275 / 350);
}

TEST_F(GraphTools, XBigAndYBigZoomOneAxisEach) {
    drag(CGraphDlg::XBig, QPoint(100, 200), QPoint(300, 220));
    EXPECT_DOUBLE_EQ(axes().x_scale, kXScale * 200 / 460);
    EXPECT_DOUBLE_EQ(axes().y_scale, kYScale);
    EXPECT_TRUE(graph().zoomed());

    drag(CGraphDlg::YBig, QPoint(100, 200), QPoint(120, 204));  // 4 pixels: too short
    EXPECT_DOUBLE_EQ(axes().y_scale, kYScale);
    drag(CGraphDlg::YBig, QPoint(100, 200), QPoint(120, 270));
    EXPECT_DOUBLE_EQ(axes().y_scale, kYScale * 70 / 350);
    EXPECT_NEAR(axes().y_view_min, -500 + kYScale * 105, 1e-9);
    EXPECT_DOUBLE_EQ(axes().x_scale, kXScale * 200 / 460);
}

TEST_F(GraphTools, ScalesAtOrBelowTheFinestStopZooming) {
    graph().setVisibleWindow(0, 0.005, -500, kYScale);
    drag(CGraphDlg::XBig, QPoint(100, 200), QPoint(300, 200));
    EXPECT_EQ(axes().x_scale, 0.005);
    drag(CGraphDlg::Rect, QPoint(100, 100), QPoint(300, 300));
    EXPECT_EQ(axes().x_scale, 0.005) << "X stays";
    EXPECT_DOUBLE_EQ(axes().y_scale, kYScale * 200 / 350) << "Y still zooms";
}

TEST_F(GraphTools, MovePansAndStopsAtTheFullRange) {
    graph().setVisibleWindow(5, 10.0 / 460, -100, 200.0 / 350);  // X 5..15, Y -100..100
    drag(CGraphDlg::Move, QPoint(300, 200), {QPoint(254, 200), QPoint(254, 200)});
    EXPECT_NEAR(axes().x_view_min, 6, 1e-9) << "46 pixels to the left show one point later";

    drag(CGraphDlg::Move, QPoint(500, 100), {QPoint(300, 100), QPoint(100, 100), QPoint(100, 100)});
    EXPECT_NEAR(axes().x_view_min, 10, 1e-9) << "the right end of the full range";
    drag(CGraphDlg::Move, QPoint(100, 100), {QPoint(500, 100), QPoint(500, 100)});
    EXPECT_NEAR(axes().x_view_min, 1.3043, 1e-4);
    drag(CGraphDlg::Move, QPoint(100, 100), {QPoint(500, 100), QPoint(500, 100)});
    EXPECT_EQ(axes().x_view_min, 0) << "the left end";

    drag(CGraphDlg::Move, QPoint(300, 300), {QPoint(300, 30), QPoint(300, 30)});
    EXPECT_NEAR(axes().y_view_min, -100 - 270 * 200.0 / 350, 1e-9) << "up shows lower values";
    drag(CGraphDlg::Move, QPoint(300, 30), {QPoint(300, 370), QPoint(300, 370)});
    drag(CGraphDlg::Move, QPoint(300, 30), {QPoint(300, 370), QPoint(300, 370)});
    drag(CGraphDlg::Move, QPoint(300, 30), {QPoint(300, 370), QPoint(300, 370)});
    EXPECT_NEAR(axes().y_view_min, 300, 1e-9) << "the top of the full range";
}

TEST_F(GraphTools, MoveEndsItsDragWhenTheMouseLeavesThePlot) {
    graph().setVisibleWindow(5, 10.0 / 460, -100, 200.0 / 350);
    drag(CGraphDlg::Move, QPoint(300, 200), {QPoint(20, 200), QPoint(250, 200), QPoint(250, 200)});
    EXPECT_EQ(axes().x_view_min, 5);
}

// Column of point n on the initial scales: 70 + n / kXScale = 70 + 23 n.
int ColumnOf(int point) {
    return 70 + point * 23;
}

TEST_F(GraphTools, ShowReadsThePointUnderTheMouse) {
    graph().setToolMode(CGraphDlg::Show);
    QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(ColumnOf(7) + 5, 200));
    const graph::CShowData& popup = graph().pointPopup();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(graph().selected_point, 7);
    EXPECT_EQ(popup.field(0), QStringLiteral("7"));
    EXPECT_EQ(popup.field(1), QStringLiteral("15/12/26 10:00:07"));
    EXPECT_EQ(popup.field(2), QStringLiteral("7.0000"));
    EXPECT_EQ(popup.field(3), QStringLiteral("V"));
    EXPECT_EQ(popup.field(4), QStringLiteral("VDC"));

    QTest::mouseMove(&graph(), QPoint(ColumnOf(19), 200));
    EXPECT_EQ(graph().selected_point, 19);
    EXPECT_EQ(popup.field(2), QStringLiteral("OL"));
    QTest::mouseMove(&graph(), QPoint(ColumnOf(20) - 5, 200));  // right of the last point
    EXPECT_EQ(graph().selected_point, 19);

    QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(ColumnOf(20) - 5, 200));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(graph().selected_point, 19) << "the cross stays on the point";
}

// The point card stands inside the plot, clear of the axis labels around it,
// and never over the column of the point it reads: left of a point on the
// right, right of a point on the left.
TEST_F(GraphTools, ThePointCardLeavesTheLabelsAndItsPointInSight) {
    graph().setToolMode(CGraphDlg::Show);
    const QRect plot(CGraphDlg::kSideMargin, CGraphDlg::kTopMargin, axes().width_px,
                     axes().height_px);
    const graph::CShowData& card = graph().pointPopup();
    for (const int point : {1, 2, 9, 17, 19}) {
        SCOPED_TRACE(point);
        QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(ColumnOf(point), 200));
        ASSERT_TRUE(card.isVisible());
        EXPECT_TRUE(plot.contains(card.geometry()))
            << card.x() << "," << card.y() << " " << card.width() << "x" << card.height();
        EXPECT_FALSE(card.geometry().left() <= ColumnOf(point) &&
                     ColumnOf(point) <= card.geometry().right());
        QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(ColumnOf(point), 200));
    }
    // Dragged from the right into the card's corner, the card makes way.
    QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(ColumnOf(15), 200));
    QTest::mouseMove(&graph(), QPoint(ColumnOf(2), 200));
    EXPECT_FALSE(card.geometry().left() <= ColumnOf(2) && ColumnOf(2) <= card.geometry().right());
    QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(ColumnOf(2), 200));
}

TEST_F(GraphTools, ChoosingAnotherToolHidesThePointPopup) {
    graph().setToolMode(CGraphDlg::Show);
    QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(ColumnOf(3), 200));
    ASSERT_TRUE(graph().pointPopup().isVisible());
    graph().setToolMode(CGraphDlg::Move);
    EXPECT_FALSE(graph().pointPopup().isVisible());
    EXPECT_FALSE(graph().dragging());
}

TEST_F(GraphTools, AllEndsTheZoomOfTheTools) {
    drag(CGraphDlg::Rect, QPoint(100, 100), QPoint(200, 200));
    ASSERT_TRUE(graph().zoomed());
    graph().showAll();
    EXPECT_FALSE(graph().zoomed());
    EXPECT_DOUBLE_EQ(axes().x_scale, kXScale);
    EXPECT_DOUBLE_EQ(axes().y_scale, kYScale);
    EXPECT_EQ(axes().x_view_min, 0);
}

TEST_F(GraphTools, BigAndSmallStepTheScales) {
    graph().setToolMode(CGraphDlg::Big);
    QTest::mouseClick(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_DOUBLE_EQ(axes().x_scale, kXScale - 0.02);
    EXPECT_DOUBLE_EQ(axes().y_scale, kYScale - 0.02);
    graph().setVisibleWindow(0, 0.02, -500, 0.015);
    QTest::mouseClick(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(axes().x_scale, 0.02) << "at 0.02 Big does nothing";
    EXPECT_EQ(axes().y_scale, 0.015);

    graph().setToolMode(CGraphDlg::Small);
    QTest::mouseClick(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_DOUBLE_EQ(axes().x_scale, 0.04);
    EXPECT_DOUBLE_EQ(axes().y_scale, 0.035);
    graph().setVisibleWindow(0, kXScale - 0.001, -500, kYScale);
    QTest::mouseClick(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_DOUBLE_EQ(axes().x_scale, kXScale) << "never more than the full range";
}

TEST_F(GraphTools, AnFftDragSelectsThePointsBetweenItsEnds) {
    QSignalSpy selected(&graph(), &CGraphDlg::fftRangeSelected);
    drag(CGraphDlg::Fft, QPoint(ColumnOf(10), 100), QPoint(ColumnOf(3), 300));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toLongLong(), 3);
    EXPECT_EQ(selected.at(0).at(1).toLongLong(), 10);

    drag(CGraphDlg::Fft, QPoint(ColumnOf(15), 100), QPoint(ColumnOf(20) - 2, 300));
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(1).toLongLong(), 19) << "clamped to the last point";

    drag(CGraphDlg::Fft, QPoint(ColumnOf(4), 100), QPoint(ColumnOf(4), 100));
    EXPECT_EQ(selected.count(), 2) << "a click selects nothing";
    EXPECT_FALSE(graph().zoomed());
}

TEST_F(GraphTools, EachToolShowsItsOwnCursorAndShowKeepsThePreviousOne) {
    QList<QImage> seen;
    for (int tool : {CGraphDlg::Rect, CGraphDlg::YBig, CGraphDlg::XBig, CGraphDlg::Move,
                     CGraphDlg::Big, CGraphDlg::Small, CGraphDlg::Fft}) {
        graph().setToolMode(tool);
        const QImage picture = graph().cursor().pixmap().toImage();
        ASSERT_FALSE(picture.isNull()) << tool;
        EXPECT_FALSE(seen.contains(picture)) << "tool " << tool << " looks like another";
        seen.append(picture);
    }
    graph().setToolMode(CGraphDlg::Show);
    EXPECT_EQ(graph().cursor().pixmap().toImage(), seen.back());
}

}  // namespace
}  // namespace md
