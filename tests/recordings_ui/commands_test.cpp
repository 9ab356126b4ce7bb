// SPDX-License-Identifier: GPL-3.0-or-later
// Start, Stop, New, Close and the readings that reach the recording windows.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>

#include "app/graph/graph_dlg.h"
#include "app/recordings/child_frame.h"
#include "app/recordings/data_list_model.h"
#include "windows_fixture.h"

namespace md::test {
namespace {

using CommandsTest = WindowsTest;

TEST_F(CommandsTest, StartWithDataFlowingOpensOneMaximisedLiveWindowThatFills) {
    QSignalSpy recording_changed(windows_.get(),
                                 &recordings_ui::RecordingWindows::recordingChanged);
    ASSERT_TRUE(windows_->start());
    ASSERT_EQ(windowCount(), 1);
    EXPECT_TRUE(area_.subWindowList().front()->isMaximized());
    EXPECT_EQ(area_.subWindowList().front()->windowTitle(), QStringLiteral("New File1"));
    EXPECT_TRUE(active().view.live);
    EXPECT_TRUE(flags_.recording_);
    ASSERT_EQ(recording_changed.count(), 1);
    EXPECT_TRUE(recording_changed.front().front().toBool());

    Live("VDC", 1.5f);
    Live("VDC", 2.5f);
    Live("VDC", 2000.f);  // above the overload limit
    EXPECT_EQ(active().doc.list0().size(), 3u);
    EXPECT_EQ(activeView().dataListModel().rowCount(), 3);
    EXPECT_EQ(activeView().dataListModel().index(2, 3).data().toString(), QStringLiteral("OL"));
    EXPECT_TRUE(activeView().summary().toPlainText().contains(QStringLiteral("DataNumber: 3")));
}

TEST_F(CommandsTest, StartWithoutDataDoesNothing) {
    flags_.receiving_ = false;
    EXPECT_FALSE(windows_->start());
    EXPECT_EQ(windowCount(), 0);
    EXPECT_FALSE(flags_.recording_);
}

TEST_F(CommandsTest, AFunctionChangeOpensASecondWindowAndDropsThatReading) {
    windows_->start();
    Live("VDC", 1);
    Live("VDC", 2);
    Live("mVDC", 3);
    ASSERT_EQ(windowCount(), 2);
    const auto& all = windows_->recordings().recordings();
    EXPECT_FALSE(all[0]->view.live);
    EXPECT_EQ(all[0]->doc.list0().size(), 2u);
    EXPECT_TRUE(all[1]->view.live);
    EXPECT_TRUE(all[1]->doc.list0().empty());
    EXPECT_EQ(&active(), all[1].get());
    EXPECT_TRUE(flags_.recording_);

    Live("mVDC", 4);
    EXPECT_EQ(all[1]->doc.list0().size(), 1u);
    EXPECT_EQ(all[0]->doc.list0().size(), 2u);
}

// A window of another kind in front (a run window the user watches) keeps
// the front, maximised or at its own size, when a reading opens a recording
// window: the change of function opens the new one behind it. What the user
// asks for still comes forward.
class BehindTheRunWindow : public WindowsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BehindTheRunWindow, AWindowAReadingOpensStaysBehindARunWindowInFront) {
    const bool maximised = GetParam();
    windows_->start();
    Live("VDC", 1);
    auto* run = new QWidget;
    run->setWindowTitle(QStringLiteral("Whole Run"));
    QMdiSubWindow* run_window = area_.addSubWindow(run);
    run_window->show();
    area_.setActiveSubWindow(run_window);  // maximised, as the recording before it
    ASSERT_TRUE(run_window->isMaximized());
    if (!maximised) {
        run_window->showNormal();  // beside the maximised recordings, at its own size
        run_window->setGeometry(40, 30, 500, 400);
    }
    const QRect run_geometry = run_window->geometry();
    QSignalSpy active_recording(windows_.get(),
                                &recordings_ui::RecordingWindows::activeRecordingChanged);

    Live("mVDC", 2);  // a change of function: a new live recording
    ASSERT_EQ(windowCount(), 3);
    EXPECT_EQ(area_.activeSubWindow(), run_window);
    EXPECT_EQ(area_.subWindowList(QMdiArea::StackingOrder).back(), run_window);
    EXPECT_TRUE(run_window->isVisible());
    EXPECT_EQ(run_window->isMaximized(), maximised);
    EXPECT_EQ(run_window->geometry(), run_geometry);
    EXPECT_EQ(windows_->activeView(), nullptr);
    EXPECT_EQ(active_recording.count(), 0);
    // The new window records behind the run window.
    Live("mVDC", 3);
    const auto& all = windows_->recordings().recordings();
    EXPECT_EQ(all.back()->doc.list0().size(), 1u);
    EXPECT_TRUE(windows_->frameOf(all.back()->id)->isVisible());

    // Start, the user's own command, brings its window to the front.
    windows_->stop();
    area_.setActiveSubWindow(run_window);
    ASSERT_TRUE(windows_->start());
    EXPECT_EQ(area_.activeSubWindow(), windows_->frameOf(all.back()->id));
}

INSTANTIATE_TEST_SUITE_P(MaximisedOrNot, BehindTheRunWindow, ::testing::Bool());

TEST_F(CommandsTest, StopClearsLiveAndRecording) {
    windows_->start();
    Live("VDC", 1);
    QSignalSpy recording_changed(windows_.get(),
                                 &recordings_ui::RecordingWindows::recordingChanged);
    EXPECT_TRUE(windows_->stop());
    EXPECT_FALSE(active().view.live);
    EXPECT_FALSE(active().doc.doc_live);
    EXPECT_FALSE(flags_.recording_);
    ASSERT_EQ(recording_changed.count(), 1);
    EXPECT_FALSE(recording_changed.front().front().toBool());

    Live("VDC", 2);
    EXPECT_EQ(active().doc.list0().size(), 1u);
    EXPECT_FALSE(windows_->stop()) << "no live window is left";
}

TEST_F(CommandsTest, ClosingTheLiveWindowStopsRecording) {
    windows_->start();
    Live("VDC", 1);
    QSignalSpy recording_changed(windows_.get(),
                                 &recordings_ui::RecordingWindows::recordingChanged);
    windows_->closeActive();
    EXPECT_TRUE(windows_->recordings().recordings().empty());
    EXPECT_FALSE(flags_.recording_);
    EXPECT_EQ(recording_changed.count(), 1);
    EXPECT_EQ(windows_->activeView(), nullptr);
}

TEST_F(CommandsTest, NewRecordingIsLiveWithoutChangingRecording) {
    windows_->newRecording();
    ASSERT_EQ(windowCount(), 1);
    EXPECT_TRUE(active().view.live);
    EXPECT_FALSE(flags_.recording_);

    // Once Start runs, every live window receives the readings.
    windows_->start();
    Live("VDC", 1);
    for (const auto& recording : windows_->recordings().recordings()) {
        EXPECT_EQ(recording->doc.list0().size(), 1u) << recording->title;
    }
}

TEST_F(CommandsTest, SavedReadingsGoToOneStatisticsWindowWithSubRowsAndStopLiveRecording) {
    windows_->start();
    protocol::Reading reading;
    reading.function = "VDC";
    reading.unit = "V";
    reading.value = 5;
    reading.ol_value = 1000;
    reading.sub1_value = 6;
    reading.sub1_unit = "V";
    reading.sub2_value = 4;
    reading.sub2_unit = "V";
    reading.sub3_value = 5;
    reading.sub3_time = "0:0:10";
    reading.peak_date_text = "15/12/26 10:00:00 am";
    Saved(2, reading);
    Saved(1, reading);

    ASSERT_EQ(windowCount(), 2);
    EXPECT_FALSE(windows_->recordings().recordings()[0]->view.live) << "Stop reached the live one";
    const recordings::Recording& statistics = *windows_->recordings().recordings()[1];
    EXPECT_TRUE(statistics.view.statistics_view);
    EXPECT_FALSE(statistics.view.live);
    const recordings_ui::DataListModel& list =
        windows_->frameOf(statistics.id)->view()->dataListModel();
    ASSERT_EQ(list.rowCount(), 5);
    QStringList types;
    for (int row = 0; row < list.rowCount(); ++row) {
        types << list.index(row, 4).data().toString();
    }
    EXPECT_EQ(types, QStringList({"VDC", "Max", "Min", "Average", "VDC"}));
}

TEST_F(CommandsTest, AutomaticYRangeFollowsThePresetUntilTheUserZooms) {
    windows_->start();
    Live("mVDC", 3.5f, 3);
    graph::CGraphDlg& graph = activeView().graph();
    EXPECT_EQ(graph.axes().y_max, 50);
    EXPECT_EQ(graph.axes().y_min, -50);

    graph.SetYRange(10, 0);  // any other range, then the user zooms
    graph.setVisibleWindow(0, graph.axes().x_scale, 2, 0.01);
    EXPECT_TRUE(active().view.zoomed);
    Live("mVDC", 3.6f, 3);
    EXPECT_EQ(graph.axes().y_max, 10) << "a zoomed graph keeps its range";

    graph.showAll();
    EXPECT_FALSE(active().view.zoomed);
    Live("mVDC", 3.7f, 3);
    EXPECT_EQ(graph.axes().y_max, 50);
}

TEST_F(CommandsTest, ALoggerGroupFillsOneDataLoggerWindowThatLaterGroupsReplace) {
    const std::vector<recordings::CObData> records = {
        {1.5, "V", 7, 3, "t1", "VDC", 1000},
        {2.5, "V", 7, 3, "t2", "VDC", 1000},
        {9.0, "V", 7, 4, "t3", "VDC", 1000},
    };
    windows_->loadPoints(records, 3);
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(area_.currentSubWindow()->windowTitle(), QStringLiteral("DataLogger"));
    EXPECT_FALSE(active().view.live);
    EXPECT_EQ(activeView().dataListModel().rowCount(), 2);

    windows_->loadPoints(records, 4);
    EXPECT_EQ(windows_->recordings().recordings().size(), 1u);
    ASSERT_EQ(activeView().dataListModel().rowCount(), 1);
    EXPECT_EQ(activeView().dataListModel().index(0, 3).data().toString(), QStringLiteral("9.0000"));
    EXPECT_EQ(activeView().graph().axes().x_max, 20) << "the graph starts again";
}

}  // namespace
}  // namespace md::test
