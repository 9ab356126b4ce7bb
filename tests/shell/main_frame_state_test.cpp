// The main frame's timers, its reactions to the link watchdog, Start/Stop and
// the routing of files to open.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "about_dialog.h"
#include "command_actions.h"
#include "command_ids.h"
#include "display/left_dlg.h"
#include "frame_fixture.h"
#include "io/meter_link.h"

namespace md::test {
namespace {

class MainFrameStateTest : public FrameFixture {
  protected:
    void SetUp() override { makeFrame(false); }

    // A Basic reading of 1.234 V on the panel, as the link hands it over.
    void showReading() {
        ReadingEvent event;
        event.mode = DisplayMode::Basic;
        event.reading.function = "VDC";
        event.reading.unit = "V";
        event.reading.value = 1.234f;
        event.reading.decimals = 3;
        event.reading.ol_value = 6.0f;
        event.reading.month = 5;
        event.reading.day = 17;
        event.panel = event.reading;
        event.display_mode = 1;
        event.dial_position = 6;
        event.dial_changed = true;
        emit frame_->link().engineEvent(event);
    }
};

TEST_F(MainFrameStateTest, TimerOneShowsTheNoMeterStateAfterStartUp) {
    CLeftDlg* panel = frame_->displayPanel();
    EXPECT_EQ(panel->displayMode(), 0);  // blank LCD until the timer runs
    EXPECT_TRUE(QTest::qWaitFor([panel] { return panel->displayMode() == -1; }, 2000));
    EXPECT_EQ(panel->dialPosition(), 0);
}

TEST_F(MainFrameStateTest, FirstNoSignalShowsTheNoMeterPlateAndHidesTheMemoryPanel) {
    showReading();
    CLeftDlg* panel = frame_->displayPanel();
    ASSERT_EQ(panel->displayMode(), 1);
    panel->setWaveformMemoryPanelVisible(true);

    emit frame_->link().linkLost();
    emit frame_->link().noSignalFirstTime();
    EXPECT_EQ(panel->displayMode(), -1);
    EXPECT_EQ(panel->dialPosition(), 0);
    EXPECT_TRUE(panel->waveformMemoryArea()->isHidden());
}

TEST_F(MainFrameStateTest, LaterLossLeavesTheLastReadingOnTheDisplay) {
    emit frame_->link().noSignalFirstTime();
    showReading();
    // The watchdog reports every later loss only as linkLost.
    emit frame_->link().linkLost();
    EXPECT_EQ(frame_->displayPanel()->displayMode(), 1);
    EXPECT_FLOAT_EQ(frame_->displayPanel()->reading().value, 1.234f);
}

TEST_F(MainFrameStateTest, LinkLossClosesTheProgressDialog) {
    QPointer<QDialog> progress = new QDialog(frame_.get());
    progress->show();
    frame_->setProgressDialog(progress);
    emit frame_->link().linkLost();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&progress] { return progress.isNull(); }, 1000));
}

TEST_F(MainFrameStateTest, StartDoesNothingWithoutData) {
    FakeRecordingHost host;
    frame_->setRecordingHost(&host);
    ASSERT_FALSE(frame_->link().receiving());
    frame_->commands().action(cmd::kStart)->trigger();
    EXPECT_EQ(host.opened, 0);
    EXPECT_FALSE(frame_->link().recording());
    EXPECT_TRUE(frame_->commands().action(cmd::kStart)->isEnabled());
    EXPECT_EQ(frame_->statusBar()->currentMessage(),
              QStringLiteral("No meter data: connect first"));
}

TEST_F(MainFrameStateTest, ExitWaitsForTheAnswerAboutUnsavedRecordings) {
    FakeRecordingHost host;
    frame_->setRecordingHost(&host);
    frame_->show();
    host.quit_allowed = false;  // the user chose Cancel
    EXPECT_FALSE(frame_->close());
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_EQ(host.quit_asked, 1);

    host.quit_allowed = true;
    EXPECT_TRUE(frame_->close());
    EXPECT_FALSE(frame_->isVisible());
}

TEST_F(MainFrameStateTest, FilesToOpenWaitForTheRecordingWindowsInOrder) {
    frame_->openRecording(QStringLiteral("/data/a.mLog"));
    frame_->openRecording(QStringLiteral("/data/b.mLog"));
    FakeRecordingHost host;
    frame_->setRecordingHost(&host);
    EXPECT_EQ(host.opened_paths, (QStringList{"/data/a.mLog", "/data/b.mLog"}));
    frame_->openRecording(QStringLiteral("/data/c.mLog"));
    EXPECT_EQ(host.opened_paths.size(), 3);
}

TEST_F(MainFrameStateTest, RepeatedMessageDoesNotPileUpBoxes) {
    const QString text = QStringLiteral("DateTime is wrong, please correct datetime!");
    emit frame_->link().engineEvent(MessageEvent{text.toStdString()});
    emit frame_->link().engineEvent(MessageEvent{text.toStdString()});
    QList<QMessageBox*> boxes = frame_->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first()->text(), text);
    EXPECT_TRUE(boxes.first()->isVisible());
    // Decoding went on: the box does not hold the frame's event loop.
    showReading();
    EXPECT_EQ(frame_->displayPanel()->displayMode(), 1);
}

TEST(AboutBoxTest, ShowsCaptionAndVersionText) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    auto* text = about.findChild<QLabel*>(QStringLiteral("aboutText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Holvak Multimeter Software Version 1.2 "));
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("aboutIcon"))->pixmap().isNull());
}

}  // namespace
}  // namespace md::test
