// SPDX-License-Identifier: GPL-3.0-or-later
// End to end: the desktop program with the in-process simulated meter, driven
// the way a user connects — "ConnectBle", "Scan", pick the meter, "Connect" —
// until the panel shows live Basic readings.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/display/left_dlg.h"
#include "app/link/ble_scan.h"
#include "app/logger/logger_downloads.h"
#include "app/logger/logger_list.h"
#include "app/recordings/recording_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/dock_page_bar.h"
#include "app/shell/status_panes.h"
#include "frame_fixture.h"
#include "io/link_reconnector.h"
#include "io/meter_link.h"

namespace md::test {
namespace {

// Notes whether the link was still open when a recording window closed.
class ClosingWindow : public QWidget {
  public:
    // Both references are kept, not copied, so the link and the caller's flag must outlive this
    // window. The test passes a local bool, which outlives the close it checks.
    explicit ClosingWindow(const io::MeterLink& link, bool& link_open_at_close)
        : link_(link), link_open_at_close_(link_open_at_close) {}

  protected:
    // The link state is read before the base class handles the event, so the flag holds the state
    // at the moment the close reached this window, not some later one.
    void closeEvent(QCloseEvent* event) override {
        link_open_at_close_ = link_.isOpen();
        QWidget::closeEvent(event);
    }

  private:
    const io::MeterLink& link_;
    bool& link_open_at_close_;
};

// Shared by the tests below that need a connected meter. A derived fixture replaces SetUp to
// choose its own simulator options, and the tests then call connectToSimulator themselves, so that
// they can prepare things before the connection exists.
class DemoConnectTest : public FrameFixture {
  protected:
    void SetUp() override { start({}); }

    // Must run before any other helper here, since it creates frame_. Fixtures that need a faster
    // link clock call makeFrame themselves, because this helper passes no clock.
    void start(const sim::SimulatorOptions& simulator) {
        makeFrame(true, simulator);
        frame_->show();
    }

    // Walks through the scan dialog and returns once it has closed. It is void because the ASSERT
    // macros return from the enclosing function; a failure in here leaves this helper but not the
    // test that called it.
    void connectToSimulator() {
        frame_->commands().action(shell::cmd::kConnectBle)->trigger();
        link_ui::CBleScan* dialog = frame_->scanDialog();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(dialog->isModal());

        dialog->scanButton()->click();
        QTableWidget* list = dialog->deviceList();
        // The rows come from discovery through the event loop, which qWaitFor keeps running; a
        // plain loop on rowCount() would block their delivery.
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->rowCount() > 0; }, 5000));
        // Connect acts on the selected row. Without a selection it would only write a status text
        // and leave the dialog open, and the last wait below would time out.
        list->selectRow(0);
        dialog->connectButton()->click();
        // No events are processed between the click and these two checks, so they show that the
        // dialog locks the button and shows its progress bar within the click itself.
        EXPECT_FALSE(dialog->connectButton()->isEnabled());
        EXPECT_TRUE(dialog->connectProgress()->isVisible());
        // The window keeps working while the connect sequence runs.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 15000));
    }
};

TEST_F(DemoConnectTest, ConnectsAndThePanelShowsLiveBasicReadings) {
    connectToSimulator();
    display::CLeftDlg* panel = frame_->displayPanel();
    // Display mode 1 is the panel's Basic view; the silence test below expects -1 when the signal
    // is lost. The dial position follows the same split: above 0 with readings, 0 without.
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->displayMode() == 1; }, 10000));
    EXPECT_FALSE(panel->reading().function.empty());
    EXPECT_GT(panel->dialPosition(), 0);
    // Readings keep arriving: the panel's copy changes.
    const protocol::Reading first = panel->reading();
    // The snapshot is a copy, and whole readings are compared, so a change in any compared field
    // ends the wait, not just a new value.
    EXPECT_TRUE(QTest::qWaitFor([panel, &first] { return !(panel->reading() == first); }, 5000));
    EXPECT_TRUE(frame_->station().link().receiving());
    EXPECT_TRUE(frame_->station().status()->text().startsWith(QStringLiteral("Connected to ")));
}

// The meter goes silent for a while, then sends again.
class DemoSilenceTest : public DemoConnectTest {
  protected:
    // The silence runs from about 7 to 13 seconds after the connect request. Loss is noticed after
    // more than three seconds without data, so the plate appears at about 10 seconds and stays for
    // roughly three. A stall of three seconds or less would not show it.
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
    EXPECT_FALSE(frame_->station().link().receiving());
    EXPECT_EQ(frame_->station().status()->text(), QStringLiteral("No data"));
    // Nothing is clicked between the loss and this wait: the panel and the status text have to
    // recover from the returning data alone.
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->displayMode() == 1; }, 8000));
    EXPECT_TRUE(frame_->station().link().receiving());
    EXPECT_TRUE(frame_->station().status()->text().startsWith(QStringLiteral("Connected to ")));
}

TEST_F(DemoConnectTest, StartAndStopFollowTheRecordingFlag) {
    connectToSimulator();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->station().link().receiving(); }, 10000));

    QAction* start = frame_->commands().action(shell::cmd::kStart);
    QAction* stop = frame_->commands().action(shell::cmd::kStop);
    start->trigger();
    // The window is there as soon as the action returns, while the recording flag changes later on
    // another thread. That is why the window is checked at once and the flag is waited for.
    EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
    // The link thread owns `recording` and announces the change.
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->station().link().recording(); }, 5000));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());

    stop->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame_->station().link().recording(); }, 5000));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
}

TEST_F(DemoConnectTest, StartOpensALiveRecordingThatGrowsUntilStop) {
    connectToSimulator();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->station().link().receiving(); }, 10000));

    frame_->commands().action(shell::cmd::kStart)->trigger();
    ASSERT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
    recordings::RecordingSet& set = frame_->recordings().recordings();
    ASSERT_EQ(set.recordings().size(), 1u);
    // A reference, so that the count read in the waits below is the live document's and not that
    // of a copy taken when recording began.
    const recordings::CMyZeripDoc& doc = set.recordings().front()->doc;
    ASSERT_TRUE(QTest::qWaitFor([&doc] { return doc.count >= 3; }, 10000));
    EXPECT_TRUE(frame_->commands().action(shell::cmd::kFileSave)->isEnabled());

    frame_->commands().action(shell::cmd::kStop)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame_->station().link().recording(); }, 5000));
    // Read only after the link has confirmed the stop, since points may still arrive between the
    // trigger and that moment. The 1.5 seconds that follow keep the event loop running, so a
    // reading that was still being recorded would raise the count.
    const int stopped_at = doc.count;
    QTest::qWait(1500);
    EXPECT_EQ(doc.count, stopped_at);
    EXPECT_TRUE(frame_->commands().action(shell::cmd::kStart)->isEnabled());
}

TEST_F(DemoConnectTest, ClosingEndsTheLinkBeforeTheRecordingWindows) {
    connectToSimulator();
    ASSERT_TRUE(frame_->station().link().isOpen());
    // Starts as true so that the test also fails if the window is never closed: only closeEvent
    // can set it to false.
    bool linkOpenAtClose = true;
    frame_->mdiArea()
        ->addSubWindow(new ClosingWindow(frame_->station().link(), linkOpenAtClose))
        ->show();

    frame_->close();
    EXPECT_FALSE(linkOpenAtClose);
    EXPECT_FALSE(frame_->station().link().isOpen());
    EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());
}

// The simulated link drops six seconds after every connect; the link runs
// three times faster than real time.
class DemoReconnectTest : public DemoConnectTest {
  protected:
    // On a link clock three times as fast, the drop after 6 seconds comes about 2 real seconds
    // after a connect. The timeouts given to qWaitFor and qWait remain real time.
    void SetUp() override {
        sim::SimulatorOptions simulator;
        simulator.mode = protocol::DisplayMode::Basic;
        simulator.disconnect_after_s = 6;
        makeFrame(true, simulator, io::LinkClock::faster(3));
        frame_->show();
    }
};

TEST_F(DemoReconnectTest, ALostLinkIsReconnectedAndTheLiveRecordingGoesOn) {
    connectToSimulator();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->station().link().receiving(); }, 10000));
    frame_->commands().action(shell::cmd::kStart)->trigger();
    // Held across the loss and the reconnect: the test passes only if this same document grows
    // again, not if a new recording is opened in its place.
    const recordings::CMyZeripDoc& doc =
        frame_->recordings().recordings().recordings().front()->doc;

    QStatusBar* status = frame_->statusBar();
    ASSERT_TRUE(QTest::qWaitFor(
        [status] {
            // The message is polled and compared whole, attempt number included. It shows the
            // address in upper case, although the scan list has it in lower case.
            return status->currentMessage() ==
                   QStringLiteral("Reconnecting to C4:BE:84:21:5A:10 (attempt 1)");
        },
        15000))
        << status->currentMessage().toStdString();
    // Taken while the link is down, as the baseline for the wait below. It must be above 0, which
    // shows that the recording had points before the loss.
    const int before = doc.count;
    EXPECT_GT(before, 0);
    ASSERT_TRUE(QTest::qWaitFor([&doc, before] { return doc.count > before; }, 15000))
        << "readings reach the same live recording after the reconnect";
    EXPECT_EQ(frame_->recordings().recordings().recordings().size(), 1u);
    EXPECT_TRUE(frame_->station().link().recording());
    EXPECT_TRUE(status->currentMessage().startsWith(QStringLiteral("Reconnected to ")));
}

TEST_F(DemoReconnectTest, WithoutAutomaticReconnectALostLinkStaysLost) {
    QAction* automatic = frame_->commands().action(shell::cmd::kReconnect);
    ASSERT_TRUE(automatic->isChecked()) << "on by default";
    // Switched off before connecting, so it already applies when the first drop comes. The next
    // check shows that the choice is written to the settings at once, not at exit.
    automatic->setChecked(false);
    EXPECT_FALSE(app_settings_->value(QStringLiteral("Link/ReconnectAutomatically")).toBool());
    connectToSimulator();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->station().link().receiving(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame_->station().link().receiving(); }, 15000));
    QTest::qWait(2000);  // six seconds of link time
    EXPECT_FALSE(frame_->station().link().receiving());
    EXPECT_FALSE(frame_->station().reconnector().reconnecting());
}

// The simulated meter with a logger of four groups (record addresses 1 to 4,
// fetched 4, 3, 2, 1; group 1 has three data blocks).
class DemoLoggerTest : public DemoConnectTest {
  protected:
    void SetUp() override { start(loggerSimulator()); }

    // Static and returned by value, so the stall fixture below can take the same four groups and
    // add its silence to its own copy.
    static sim::SimulatorOptions loggerSimulator() {
        sim::SimulatorOptions simulator;
        simulator.scenario = "logger";
        return simulator;
    }

    // Connects, waits for readings and starts the download.
    void startDownload() {
        connectToSimulator();
        QAction* download = frame_->commands().action(shell::cmd::kDownloadLogger);
        ASSERT_TRUE(QTest::qWaitFor([download] { return download->isEnabled(); }, 10000))
            << "enabled once the meter's data arrives";
        download->trigger();
        ASSERT_TRUE(QTest::qWaitFor([this] { return downloads().running(); }, 5000));
    }

    // Returns the result instead of asserting, so each test can choose its own limit and assert in
    // its own body, where a failure ends that test.
    bool waitUntilEnded(int timeout_ms) {
        return QTest::qWaitFor([this] { return !downloads().running(); }, timeout_ms);
    }

    // The addresses in column 4 from the top row down, which is the order the groups were listed
    // in. Comparing the list checks both which groups are there and their order.
    QStringList addresses() const {
        QStringList out;
        const QTableWidget& rows = frame_->loggerList()->table();
        for (int r = 0; r < rows.rowCount(); ++r) {
            out << rows.item(r, 4)->text();
        }
        return out;
    }

    // Readings reach the panel again: the link decodes live frames.
    bool liveReadingsArrive() {
        // A changed reading is required as well as mode 1, because the panel may still be showing
        // the last reading from before the download.
        display::CLeftDlg* panel = frame_->displayPanel();
        const protocol::Reading before = panel->reading();
        return QTest::qWaitFor(
            [panel, &before] { return panel->displayMode() == 1 && !(panel->reading() == before); },
            15000);
    }

    logger_ui::LoggerDownloads& downloads() const { return frame_->station().loggerDownloads(); }
};

TEST_F(DemoLoggerTest, ADownloadListsTheGroupsAndADoubleClickOpensOne) {
    logger_ui::CLoggerList* pane = frame_->loggerList();
    // A leftover row makes the check for an empty list meaningful; without it the list would be
    // empty whether or not the download cleared it.
    pane->appendRow({"old", "row", "1", "1", "9"});
    startDownload();
    EXPECT_EQ(pane->table().rowCount(), 0) << "a new download empties the list first";
    ASSERT_TRUE(waitUntilEnded(30000));
    EXPECT_EQ(addresses(), (QStringList{"4", "3", "2", "1"})) << "the last entry first";
    QTableWidget& rows = pane->table();
    // Row 3 is address 1, fetched last. Its 120 in column 2 is the number of points, the same 120
    // the opened recording holds further down.
    EXPECT_EQ(rows.item(3, 0)->text(), QStringLiteral("VDC"));
    EXPECT_EQ(rows.item(3, 1)->text(), QStringLiteral("01-06-2025, 08 00 00"));
    EXPECT_EQ(rows.item(3, 2)->text(), QStringLiteral("120"));
    EXPECT_EQ(rows.item(3, 3)->text(), QStringLiteral("1"));

    // The progress window went away with both bars full: group 1's three
    // blocks, four groups.
    logger_ui::CWaitDlg* progress = downloads().waitDialog();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(progress->blocksBar()->maximum(), 3);
    EXPECT_EQ(progress->blocksBar()->value(), 3);
    EXPECT_EQ(progress->groupsBar()->maximum(), 4);
    EXPECT_EQ(progress->groupsBar()->value(), 4);
    EXPECT_EQ(frame_->dockPageBar()->pages()->currentWidget(), pane);
    EXPECT_TRUE(frame_->statusBar()->currentMessage().startsWith(
        QStringLiteral("Logger download finished: 4 group(s)")));
    EXPECT_TRUE(frame_->commands().action(shell::cmd::kDownloadLogger)->isEnabled());

    emit rows.cellDoubleClicked(1, 0);  // address 3, whichever column
    recordings::RecordingSet& set = frame_->recordings().recordings();
    ASSERT_TRUE(set.loggerView().has_value()) << "the \"DataLogger\" recording";
    const recordings::Recording* logger = set.find(*set.loggerView());
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->doc.list0().size(), 40u);
    EXPECT_EQ(logger->doc.doc_function, "HZ");
    // Another group reuses and empties the same view.
    emit rows.cellDoubleClicked(3, 3);
    EXPECT_EQ(set.find(*set.loggerView())->doc.list0().size(), 120u);
    // A row of -1 must be ignored. The single window counted next also shows that the second group
    // opened no window of its own.
    emit rows.cellDoubleClicked(-1, 0);  // an empty area
    EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
}

// The download's first group stops live recording: its window stops taking
// points, so that a Start afterwards feeds only the window it opens.
TEST_F(DemoLoggerTest, ADownloadStopsTheLiveRecordingAndItsWindow) {
    connectToSimulator();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame_->station().link().receiving(); }, 10000));
    QAction* start = frame_->commands().action(shell::cmd::kStart);
    QAction* stop = frame_->commands().action(shell::cmd::kStop);
    start->trigger();
    recordings::RecordingSet& set = frame_->recordings().recordings();
    ASSERT_EQ(set.recordings().size(), 1u);
    // The set holds its recordings through pointers, so this reference stays valid when the second
    // Start adds another one.
    const recordings::Recording& before = *set.recordings().front();
    ASSERT_TRUE(QTest::qWaitFor([&before] { return before.doc.count >= 2; }, 10000));

    QAction* download = frame_->commands().action(shell::cmd::kDownloadLogger);
    ASSERT_TRUE(download->isEnabled());
    download->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&before] { return !before.view.live; }, 10000))
        << "the first group's blocks stop the live window";
    EXPECT_TRUE(downloads().running()) << "while the download still runs";
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(start->isEnabled());
    ASSERT_TRUE(waitUntilEnded(30000));
    ASSERT_TRUE(liveReadingsArrive());

    // Both waits above come first: the second Start needs live readings again, and this count must
    // be final before they can feed a new window. Waiting for three points in the new recording
    // then gives the old one the chance to grow, which the last check rules out.
    const int stopped_at = before.doc.count;
    start->trigger();
    ASSERT_EQ(set.recordings().size(), 2u);
    const recordings::Recording& after = *set.recordings().back();
    ASSERT_TRUE(QTest::qWaitFor([&after] { return after.doc.count >= 3; }, 10000));
    EXPECT_EQ(before.doc.count, stopped_at) << "the stopped window takes no more points";
}

TEST_F(DemoLoggerTest, CancelKeepsTheFetchedGroupsAndTheMeterMeasuresAgain) {
    startDownload();
    const QTableWidget& rows = frame_->loggerList()->table();
    // Cancelling before a group is listed would leave nothing to keep, so the test waits for the
    // first row. More rows may come before the cancel takes effect, which is why the kept list is
    // read after the end and not here.
    ASSERT_TRUE(QTest::qWaitFor([&rows] { return rows.rowCount() >= 1; }, 10000));
    logger_ui::CWaitDlg* progress = downloads().waitDialog();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->isVisible());
    progress->cancelButton()->click();
    ASSERT_TRUE(waitUntilEnded(5000));
    const QStringList kept = addresses();
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(frame_->statusBar()->currentMessage().startsWith(
        QStringLiteral("Logger download cancelled")));
    // The end command put the meter back to measuring; nothing more is fetched.
    EXPECT_TRUE(liveReadingsArrive());
    EXPECT_EQ(addresses(), kept);
    EXPECT_TRUE(frame_->commands().action(shell::cmd::kDownloadLogger)->isEnabled());
}

// Escape cancels the download while the main window has the keyboard, as
// the progress window's Cancel does; without a download it does nothing.
TEST_F(DemoLoggerTest, EscapeInTheMainWindowCancelsTheDownload) {
    startDownload();
    // The progress window is open at this point and could have the keyboard, so the main window is
    // made active before the key is sent.
    QApplication::setActiveWindow(frame_.get());
    QTest::keyClick(frame_.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntilEnded(5000));
    EXPECT_TRUE(frame_->statusBar()->currentMessage().startsWith(
        QStringLiteral("Logger download cancelled")));
    // Created after the first cancel, so it counts only requests caused by the second key press.
    QSignalSpy cancels(&downloads(), &logger_ui::LoggerDownloads::cancelRequested);
    QTest::keyClick(frame_.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels.count(), 0);
}

// The meter falls silent after acknowledging group 2's header (the seventh
// command it receives), for longer than the link tolerates during a transfer.
// The link runs four times faster than real time.
class DemoLoggerStallTest : public DemoLoggerTest {
  protected:
    // The silence has to outlast the 20 seconds the link waits for logger data. At four times real
    // speed its 22 seconds last 5.5 real ones and the link gives up after 5. The meter then sends
    // again, which the live readings at the end of the test depend on.
    void SetUp() override {
        sim::SimulatorOptions simulator = loggerSimulator();
        simulator.stall_after_commands = 7;
        simulator.stall_for_s = 22;
        makeFrame(true, simulator, io::LinkClock::faster(4));
        frame_->show();
    }
};

TEST_F(DemoLoggerStallTest, AStallEndsWithTheFetchedGroupsListedAndTheMissingOnesNamed) {
    startDownload();
    ASSERT_TRUE(waitUntilEnded(20000));
    EXPECT_EQ(addresses(), (QStringList{"4", "3"}));
    // The test can go on while the box is open, so the box does not block its caller; one that did
    // would have kept the wait above from returning. It is found as a child of the main window.
    auto* box = frame_->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr) << "a message names what was not fetched";
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("no logger data for 20 seconds")))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("Groups not downloaded: 2 (")));
    EXPECT_TRUE(box->text().contains(QStringLiteral("), 1 (VDC, 01-06-2025, 08 00 00).")));
    EXPECT_FALSE(downloads().waitDialog()->isVisible());
    // The records of group 2's lost block were dropped; the fetched groups open.
    emit frame_->loggerList()->table().cellDoubleClicked(0, 0);
    recordings::RecordingSet& set = frame_->recordings().recordings();
    ASSERT_TRUE(set.loggerView().has_value());
    EXPECT_EQ(set.find(*set.loggerView())->doc.list0().size(), 10u);
    // 10 records from group 4 and 40 from group 3. Any records kept from the unfinished group 2
    // would make the total larger than 50.
    EXPECT_EQ(downloads().records().size(), 50u);
    // The message waits for its OK while the link goes on decoding.
    EXPECT_TRUE(liveReadingsArrive());
    EXPECT_TRUE(box->isVisible());
}

}  // namespace
}  // namespace md::test
