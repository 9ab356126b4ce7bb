// SPDX-License-Identifier: GPL-3.0-or-later
// The oscilloscope graph's view arithmetic, without widgets.
#include "paint/scope_view.h"

#include <gtest/gtest.h>

namespace md::paint {
namespace {

// A view of 300 samples over -4..4 in a 650x500 client: a 600x400 plot.
ScopeView SampleView() {
    ScopeView view;
    view.x_count = 300;
    view.y_min = -4;
    view.y_max = 4;
    ResetScopeView(view, 650, 500);
    return view;
}

TEST(ScopeView, ResetShowsTheWholeCaptureWithItsGrid) {
    const ScopeView view = SampleView();
    EXPECT_EQ(view.plot_w, 600);
    EXPECT_EQ(view.plot_h, 400);
    EXPECT_DOUBLE_EQ(view.x_scale, 0.5);
    EXPECT_DOUBLE_EQ(view.y_scale, 0.02);
    EXPECT_EQ(view.view_x, 0);
    EXPECT_EQ(view.view_y, -4);
    EXPECT_DOUBLE_EQ(view.grid_y[0], -4);
    EXPECT_DOUBLE_EQ(view.grid_y[8], 4);
    EXPECT_DOUBLE_EQ(view.grid_x[12], 300);
    EXPECT_EQ(SampleUnder(view, 25 + 100), 50);
    EXPECT_EQ(ScopeMapping(view).y(0), 50 + 200);
}

TEST(ScopeView, ZoomsToARectangleOnlyOverFivePixelsAndAboveTheFinestScale) {
    ScopeView view = SampleView();
    EXPECT_FALSE(ZoomScope(view, 100, 100, 104, 300)) << "4 pixels wide";
    ASSERT_TRUE(ZoomScope(view, 125, 100, 725, 900));  // the release clamped to the plot
    EXPECT_DOUBLE_EQ(view.view_x, 50);
    EXPECT_DOUBLE_EQ(view.x_scale, 0.5 * 500 / 600);
    EXPECT_DOUBLE_EQ(view.view_y, -4);
    EXPECT_DOUBLE_EQ(view.y_scale, 0.02 * 350 / 400);

    view.x_scale = 0.005;
    const double y_scale = view.y_scale;
    ASSERT_TRUE(ZoomScope(view, 100, 100, 300, 300));
    EXPECT_EQ(view.x_scale, 0.005) << "no finer in X";
    EXPECT_LT(view.y_scale, y_scale) << "Y still zooms";
}

TEST(ScopeView, ResizingKeepsTheVisibleRanges) {
    ScopeView view = SampleView();
    ResizeScopeView(view, 1250, 300);
    EXPECT_DOUBLE_EQ(view.plot_w * view.x_scale, 300);
    EXPECT_DOUBLE_EQ(view.plot_h * view.y_scale, 8);
}

}  // namespace
}  // namespace md::paint
