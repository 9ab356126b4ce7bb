// SPDX-License-Identifier: GPL-3.0-or-later
// Graph Setting > Setting of the active recording window: what OK applies,
// what Cancel leaves, and windows that keep their own settings.
#include "app/graph/graph_settings.h"
#include "app/graph/graph_dlg.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_graph_commands.h"
#include "app/recordings/recording_windows.h"
#include "windows_fixture.h"

namespace md::test {
namespace {

class GraphSettingsTest : public WindowsTest {
  protected:
    recordings_ui::RecordingGraphCommands graph_commands_{*windows_};
};

TEST_F(GraphSettingsTest, AutoPadsTheStatisticsByATenthOrByAHundredthWhenTheyAreEqual) {
    windows_->start();
    Live("VDC", 3.0f, 2);
    Live("VDC", 3.5f, 2);  // not flat: no height added for a flat graph
    windows_->stop();
    // Statistics with maximum and minimum equal.
    recordings::CMyZeripDoc& doc = windows_->recordings().recordings().front()->doc;
    doc.maximum = 3;
    doc.minimum = 3;
    graph::GraphSettings answer;
    answer.automatic = true;
    dialogs_->graph_settings = answer;
    ASSERT_TRUE(graph_commands_.graphSettings());
    const paint::AxisSet& axes = activeView().graph().axes();
    EXPECT_DOUBLE_EQ(axes.y_max, 3.01);
    EXPECT_DOUBLE_EQ(axes.y_min, 2.99);
    EXPECT_TRUE(active().view.auto_y);
}

TEST_F(GraphSettingsTest, ManualLimitsColoursAndMarksGoToThatWindowAlone) {
    windows_->start();
    Live("VDC", 1.0f, 2);
    windows_->stop();
    windows_->newRecording();  // the second window, now active
    graph::GraphSettings answer;
    answer.automatic = false;
    answer.maximum = 100;
    answer.minimum = -20;
    answer.mark_points = false;
    answer.colours.line_colour = Qt::blue;
    dialogs_->graph_settings = answer;
    ASSERT_TRUE(graph_commands_.graphSettings());

    graph::CGraphDlg& changed = activeView().graph();
    EXPECT_EQ(changed.axes().y_max, 100);
    EXPECT_EQ(changed.axes().y_min, -20);
    EXPECT_FALSE(changed.picture().mark_points);
    EXPECT_EQ(changed.colours().line_colour, QColor(Qt::blue));
    EXPECT_FALSE(active().view.auto_y);
    EXPECT_EQ(active().view.manual_y_max, 100);
    EXPECT_EQ(active().view.manual_y_min, -20);

    const auto& frames = area_.subWindowList();
    ASSERT_EQ(frames.size(), 2);
    area_.setActiveSubWindow(frames.front());
    graph::CGraphDlg& other = activeView().graph();
    ASSERT_NE(&other, &changed);
    EXPECT_TRUE(other.picture().mark_points);
    EXPECT_EQ(other.colours().line_colour, paint::GraphColours{}.line_colour);
}

TEST_F(GraphSettingsTest, CancelChangesNothing) {
    windows_->start();
    Live("VDC", 1.0f, 2);
    windows_->stop();
    const paint::AxisSet before = activeView().graph().axes();
    dialogs_->graph_settings.reset();  // the user cancels
    EXPECT_FALSE(graph_commands_.graphSettings());
    const graph::CGraphDlg& graph = activeView().graph();
    EXPECT_EQ(graph.axes().y_max, before.y_max);
    EXPECT_EQ(graph.axes().y_min, before.y_min);
    EXPECT_TRUE(active().view.auto_y);
    EXPECT_EQ(dialogs_->graph_settings_asked, 1);
}

}  // namespace
}  // namespace md::test
