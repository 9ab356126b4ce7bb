// End to end: the desktop program with the in-process simulated meter, driven
// the way a user connects — "ConnectBle", "Scan", pick the meter, "Connect" —
// until the panel shows live Basic readings.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/display/left_dlg.h"
#include "app/link/ble_scan.h"
#include "app/logger/logger_list.h"
#include "app/recordings/recording_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/status_panes.h"
#include "frame_fixture.h"
#include "io/meter_link.h"

namespace md::test {
namespace {

// Notes whether the link was still open when a recording window closed.
class ClosingWindow : public QWidget {
  public:
    explicit ClosingWindow(const io::MeterLink& link, bool& link_open_at_close)
        : link_(link), link_open_at_close_(link_open_at_close) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        link_open_at_close_ = link_.isOpen();
        QWidget::closeEvent(event);
    }

  private:
    const io::MeterLink& link_;
    bool& link_open_at_close_;
};

class DemoConnectTest : public FrameFixture {
  protected:
    void SetUp() override { start({}); }

    void start(const sim::SimulatorOptions& simulator) {
        makeFrame(true, simulator);
        frame_->show();
    }

    void connectToSimulator() {
        frame_->commands().action(shell::cmd::kConnectBle)->trigger();
        link_ui::CBleScan* dialog = frame_->scanDialog();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(dialog->isModal());

        dialog->scanButton()->click();
        QTableWidget* list = dialog->deviceList();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->rowCount() > 0; }, 5000));
        list->selectRow(0);
        dialog->connectButton()->click();
        EXPECT_FALSE(dialog->connectButton()->isEnabled());
        EXPECT_TRUE(dialog->connectProgress()->isVisible());
        // The window keeps working while the connect sequence runs.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 15000));
    }
};

TEST_F(DemoConnectTest, ConnectsAndThePanelShowsLiveBasicReadings) {
    connectToSimulator();
    display::CLeftDlg* panel = frame_->displayPanel();
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->displayMode() == 1; }, 10000));
    EXPECT_FALSE(panel->reading().function.empty());
    EXPECT_GT(panel->dialPosition(), 0);
    // Readings keep arriving: the panel's copy changes.
    const protocol::Reading first = panel->reading();
    EXPECT_TRUE(QTest::qWaitFor([panel, &first] { return !(panel->reading() == first); }, 5000));
    EXPECT_TRUE(frame_->link().receiving());
    EXPECT_TRUE(frame_->linkStatus()->text().startsWith(QStringLiteral("Connected to ")));
}

// The meter goes silent for a while, then sends again.
class DemoSilenceTest : public DemoConnectTest {
  protected:
    void SetUp() override {
        sim::SimulatorOptions simulator;
        simulator.mode = protocol::DisplayMode::Basic;
        simulator.stall_after_s = 7.0;  // counted from the connect request
        simulator.stall_for_s = 6.0;
        start(simulator);
    }
};

TEST_F(DemoSilenceTest, SilenceShowsTheNoSignalPlateThenReadingsReturn) {
    connectToSimulator();
    display::CLeftDlg* panel = frame_->displayPanel();
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->displayMode() == 1; }, 10000));
    // More than three seconds without data: the first loss since start.
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->displayMode() == -1; }, 8000));
    EXPECT_EQ(panel->dialPosition(), 0);
    EXPECT_FALSE(frame_->link().receiving());
    EXPECT_EQ(frame_->linkStatus()->text(), QStringLiteral("No data"));
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->displayMode() == 1; }, 8000));
    EXPECT_TRUE(frame_->link().receiving());
    EXPECT_TRUE(frame_->linkStatus()->text().startsWith(QStringLiteral("Connected to ")));
}

TEST_F(DemoConnectTest, StartAndStopFollowTheRecordingFlag) {
    connectToSimulator();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->link().receiving(); }, 10000));

    QAction* start = frame_->commands().action(shell::cmd::kStart);
    QAction* stop = frame_->commands().action(shell::cmd::kStop);
    start->trigger();
    EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(frame_->link().recording());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());

    stop->trigger();
    EXPECT_FALSE(frame_->link().recording());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
}

TEST_F(DemoConnectTest, StartOpensALiveRecordingThatGrowsUntilStop) {
    connectToSimulator();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->link().receiving(); }, 10000));

    frame_->commands().action(shell::cmd::kStart)->trigger();
    ASSERT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
    recordings::RecordingSet& set = frame_->recordings().recordings();
    ASSERT_EQ(set.recordings().size(), 1u);
    const recordings::CMyZeripDoc& doc = set.recordings().front()->doc;
    ASSERT_TRUE(QTest::qWaitFor([&doc] { return doc.count >= 3; }, 10000));
    EXPECT_TRUE(frame_->commands().action(shell::cmd::kFileSave)->isEnabled());

    frame_->commands().action(shell::cmd::kStop)->trigger();
    EXPECT_FALSE(frame_->link().recording());
    const int stopped_at = doc.count;
    QTest::qWait(1500);
    EXPECT_EQ(doc.count, stopped_at);
    EXPECT_TRUE(frame_->commands().action(shell::cmd::kStart)->isEnabled());
}

TEST_F(DemoConnectTest, ClosingEndsTheLinkBeforeTheRecordingWindows) {
    connectToSimulator();
    ASSERT_TRUE(frame_->link().isOpen());
    bool linkOpenAtClose = true;
    frame_->mdiArea()->addSubWindow(new ClosingWindow(frame_->link(), linkOpenAtClose))->show();

    frame_->close();
    EXPECT_FALSE(linkOpenAtClose);
    EXPECT_FALSE(frame_->link().isOpen());
    EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());
}

// The simulated meter with a logger of four groups.
class DemoLoggerTest : public DemoConnectTest {
  protected:
    void SetUp() override {
        sim::SimulatorOptions simulator;
        simulator.scenario = "logger";
        start(simulator);
    }
};

TEST_F(DemoLoggerTest, ADownloadListsTheGroupsAndADoubleClickOpensOne) {
    connectToSimulator();
    QAction* download = frame_->commands().action(shell::cmd::kDownloadLogger);
    ASSERT_TRUE(QTest::qWaitFor([download] { return download->isEnabled(); }, 10000))
        << "enabled once the meter's data arrives";
    logger_ui::CLoggerList* pane = frame_->loggerList();
    pane->appendRow({"old", "row", "1", "1", "9"});
    download->trigger();
    QTableWidget& rows = pane->table();
    ASSERT_TRUE(QTest::qWaitFor([&rows] { return rows.rowCount() == 4; }, 30000))
        << rows.rowCount() << " rows";
    EXPECT_NE(rows.item(0, 4)->text(), QStringLiteral("9")) << "the old row went first";
    EXPECT_TRUE(QTest::qWaitFor([download] { return download->isEnabled(); }, 10000))
        << "enabled again when the download ends";

    emit rows.cellDoubleClicked(2, 0);
    recordings::RecordingSet& set = frame_->recordings().recordings();
    ASSERT_TRUE(set.loggerView().has_value()) << "the \"DataLogger\" recording";
    const recordings::Recording* logger = set.find(*set.loggerView());
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->doc.list0().size(),
              static_cast<std::size_t>(rows.item(2, 2)->text().toInt()));
    // Another group reuses and empties the same view.
    emit rows.cellDoubleClicked(0, 3);
    EXPECT_EQ(set.find(*set.loggerView())->doc.list0().size(),
              static_cast<std::size_t>(rows.item(0, 2)->text().toInt()));
    emit rows.cellDoubleClicked(-1, 0);  // an empty area
    EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
}

}  // namespace
}  // namespace md::test
