// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph/graph_dlg.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

#include "core/recordings/zerip_doc.h"
#include "graph_fixture.h"
#include "paint/graph_drawing.h"

namespace md {
namespace {

using graph_test::Recording;
using graph_test::ShownGraph;

TEST(GraphDrawing, AnOverloadIsASpikeToTheTopOfTheFullRange) {
    const recordings::CMyZeripDoc doc = Recording({1, 500000, 2});
    ShownGraph shown(&doc);
    shown.graph.picture().mark_points = false;
    shown.graph.SetYRange(10, -10);
    const QImage image = shown.paint();
    const QRgb line = shown.graph.colours().line_colour.rgb();

    const int spike_x = 70 + static_cast<int>(1 / shown.graph.axes().x_scale);
    EXPECT_EQ(image.pixel(spike_x, 25), line) << "the spike reaches the top row of the plot";
    EXPECT_NE(image.pixel(spike_x, 24), line) << "the margin above stays clean";
    // Both neighbours are joined to the spike: the lines arrive from below.
    const int mid_y = 100;  // between the neighbours (about 170) and the top (25)
    bool rising = false;
    bool falling = false;
    for (int x = 70; x < spike_x; ++x) {
        rising = rising || image.pixel(x, mid_y) == line;
    }
    for (int x = spike_x + 1; x < 530; ++x) {
        falling = falling || image.pixel(x, mid_y) == line;
    }
    EXPECT_TRUE(rising);
    EXPECT_TRUE(falling);
}

TEST(GraphDrawing, OnePointDrawsNothingButTheFrame) {
    const recordings::CMyZeripDoc empty;
    const recordings::CMyZeripDoc one = Recording({3});
    const recordings::CMyZeripDoc two = Recording({3, 4});
    ShownGraph empty_graph(&empty);
    ShownGraph one_graph(&one);
    ShownGraph two_graph(&two);
    EXPECT_EQ(one_graph.paint(), empty_graph.paint());
    EXPECT_NE(two_graph.paint(), empty_graph.paint());
}

TEST(GraphDrawing, TheNewestSegmentAloneGivesTheSamePictureAsAFullRepaint) {
    recordings::CMyZeripDoc doc = Recording({0, 100, -50, 200});
    ShownGraph shown(&doc);
    const QImage before = shown.graph.grab().toImage();  // the off-screen image is drawn

    protocol::Reading reading;
    reading.ol_value = 1000;
    doc.AddPoint(0, "V", 4, "15/12/26 10:00:04", "VDC", 150, 0, reading);
    shown.graph.drawLastSegment();
    const QImage segment = shown.graph.grab().toImage();
    EXPECT_NE(segment, before);

    shown.graph.redrawAll();
    const QImage full = shown.graph.grab().toImage();
    EXPECT_EQ(segment, full);
}

// Records the areas the widget is asked to paint.
struct PaintAreas : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

TEST(GraphDrawing, ALivePointUpdatesOnlyTheAreaOfItsSegment) {
    recordings::CMyZeripDoc doc = Recording({0, 10, 20});
    ShownGraph shown(&doc);
    QCoreApplication::processEvents();
    PaintAreas areas;
    shown.graph.installEventFilter(&areas);

    protocol::Reading reading;
    reading.ol_value = 1000;
    doc.AddPoint(0, "V", 3, "t", "VDC", 30, 0, reading);
    shown.graph.drawLastSegment();
    QCoreApplication::processEvents();
    const QRect bounds = areas.painted.boundingRect();
    EXPECT_FALSE(bounds.isEmpty());
    EXPECT_LT(bounds.width(), 40);
    EXPECT_LT(bounds.height(), 20);

    // A point beyond the full range needs the whole picture.
    areas.painted = QRegion();
    doc.AddPoint(0, "V", 4, "t", "VDC", 900, 0, reading);
    shown.graph.drawLastSegment();
    QCoreApplication::processEvents();
    EXPECT_EQ(areas.painted.boundingRect(), shown.graph.rect());
}

TEST(GraphDrawing, APrintoutLeavesTheScreenScalesAsTheyWere) {
    const recordings::CMyZeripDoc doc =
        Recording({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                   16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    ShownGraph shown(&doc);
    const double screen_scale = shown.graph.axes().x_scale;

    QImage page(2000, 1400, QImage::Format_RGB32);
    QPainter painter(&page);
    const double page_x_scale = screen_scale * 460 / 1600;
    paint::DrawGraph(shown.graph.picture(), 17, 200, 70, true, QRect(0, 0, 2000, 700), page_x_scale,
                     shown.graph.axes().y_scale, painter);

    // The X range grew for the newest point, in the screen's own scale.
    EXPECT_NEAR(shown.graph.axes().x_scale, screen_scale * std::pow(16.0 / 15.0, 6), 1e-12);
    EXPECT_NEAR(shown.graph.axes().x_max, 29.46, 0.01);
    EXPECT_EQ(page.pixel(5, 5), QColor(Qt::white).rgb()) << "printed margins are white";
}

TEST(GraphWindow, ShowAllEndsTheZoomAndTellsTheScrollBars) {
    const recordings::CMyZeripDoc doc = Recording({1, 2, 3});
    ShownGraph shown(&doc);
    QSignalSpy window_changed(&shown.graph, &graph::CGraphDlg::visibleWindowChanged);
    QSignalSpy zoom_changed(&shown.graph, &graph::CGraphDlg::zoomChanged);

    shown.graph.setVisibleWindow(5, 0.01, 100, 0.1);
    EXPECT_TRUE(shown.graph.zoomed());
    shown.graph.showAll();
    EXPECT_FALSE(shown.graph.zoomed());
    EXPECT_EQ(shown.graph.axes().x_view_min, 0);
    EXPECT_EQ(shown.graph.axes().y_view_min, -500);
    EXPECT_DOUBLE_EQ(shown.graph.axes().x_scale, 20.0 / 460);
    EXPECT_EQ(window_changed.count(), 2);
    ASSERT_EQ(zoom_changed.count(), 2);
    EXPECT_FALSE(zoom_changed.at(1).at(0).toBool());
}

TEST(GraphWindow, SettingTheSameYRangeAgainKeepsTheDrawnPicture) {
    const recordings::CMyZeripDoc doc = Recording({1, 2, 3});
    ShownGraph shown(&doc);
    QSignalSpy window_changed(&shown.graph, &graph::CGraphDlg::visibleWindowChanged);
    shown.graph.SetYRange(50, -50);
    shown.graph.SetYRange(50, -50);
    EXPECT_EQ(window_changed.count(), 1);
    EXPECT_EQ(shown.graph.axes().y_max, 50);
    EXPECT_EQ(shown.graph.axes().y_view_min, -50);
}

}  // namespace
}  // namespace md
