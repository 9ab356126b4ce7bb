// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's timers, its reactions to the link watchdog, Start/Stop and
// the routing of files to open.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/display/left_dlg.h"
#include "app/logger/logger_downloads.h"
#include "app/recordings/recording_windows.h"
#include "app/shell/about_dialog.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "core/recordings/mlog_archive.h"
#include "frame_fixture.h"
#include "io/meter_link.h"

namespace md::test {
namespace {

class MainFrameStateTest : public FrameFixture {
  protected:
    void SetUp() override { makeFrame(false); }

    // A Basic reading of 1.234 V on the panel, as the link hands it over.
    void showReading() {
        protocol::ReadingEvent event;
        event.mode = protocol::DisplayMode::Basic;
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
        emit frame_->station().link().engineEvent(event);
    }
};

TEST_F(MainFrameStateTest, TimerOneShowsTheNoMeterStateAfterStartUp) {
    display::CLeftDlg* panel = frame_->displayPanel();
    EXPECT_EQ(panel->displayMode(), 0);  // blank LCD until the timer runs
    EXPECT_TRUE(QTest::qWaitFor([panel] { return panel->displayMode() == -1; }, 2000));
    EXPECT_EQ(panel->dialPosition(), 0);
}

TEST_F(MainFrameStateTest, FirstNoSignalShowsTheNoMeterPlateAndHidesTheMemoryPanel) {
    showReading();
    display::CLeftDlg* panel = frame_->displayPanel();
    ASSERT_EQ(panel->displayMode(), 1);
    panel->setWaveformMemoryPanelVisible(true);

    emit frame_->station().link().linkLost();
    emit frame_->station().link().noSignalFirstTime();
    EXPECT_EQ(panel->displayMode(), -1);
    EXPECT_EQ(panel->dialPosition(), 0);
    EXPECT_TRUE(panel->waveformMemoryArea()->isHidden());
}

TEST_F(MainFrameStateTest, LaterLossLeavesTheLastReadingOnTheDisplay) {
    emit frame_->station().link().noSignalFirstTime();
    showReading();
    // The watchdog reports every later loss only as linkLost.
    emit frame_->station().link().linkLost();
    EXPECT_EQ(frame_->displayPanel()->displayMode(), 1);
    EXPECT_FLOAT_EQ(frame_->displayPanel()->reading().value, 1.234f);
}

TEST_F(MainFrameStateTest, LinkLossClosesTheProgressDialog) {
    emit frame_->station().link().engineEvent(
        protocol::LoggerProgress{protocol::ProgressBar::Blocks, 0, 3, true});
    logger_ui::CWaitDlg* progress = frame_->station().loggerDownloads().waitDialog();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    emit frame_->station().link().linkLost();
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(MainFrameStateTest, StartDoesNothingWithoutData) {
    ASSERT_FALSE(frame_->station().link().receiving());
    frame_->commands().action(shell::cmd::kStart)->trigger();
    EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(frame_->station().link().recording());
    EXPECT_TRUE(frame_->commands().action(shell::cmd::kStart)->isEnabled());
    EXPECT_EQ(frame_->statusBar()->currentMessage(),
              QStringLiteral("No meter data: connect first"));
}

TEST_F(MainFrameStateTest, ExitWaitsForTheAnswerAboutUnsavedRecordings) {
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dialogs = *owned;
    frame_->recordings().setDialogs(std::move(owned));
    // A logger group: points that were never saved.
    recordings::CObData point;
    point.index = 1;
    point.value = 1.5;
    point.unit = "V";
    frame_->recordings().loadPoints({point}, 1);
    frame_->show();

    dialogs.close_answer = recordings_ui::RecordingDialogs::CloseAnswer::Cancel;
    EXPECT_FALSE(frame_->close());
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_EQ(dialogs.asked_before_closing.size(), 1);
    EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 1);

    dialogs.close_answer = recordings_ui::RecordingDialogs::CloseAnswer::Discard;
    EXPECT_TRUE(frame_->close());
    EXPECT_FALSE(frame_->isVisible());
    EXPECT_EQ(dialogs.asked_before_closing.size(), 2);
}

TEST_F(MainFrameStateTest, FilesToOpenAreOpenedAtOnceAndABadOneIsReported) {
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dialogs = *owned;
    frame_->recordings().setDialogs(std::move(owned));
    recordings::CMyZeripDoc doc;
    doc.AddPoint(0, "V", 1, "2026-12-15 10:00:00", "VDC", 1.5, 0, protocol::Reading{});
    const QString path = dir_.filePath(QStringLiteral("a.mLog"));
    recordings::SaveMlogFile(doc, path.toStdString());

    frame_->openRecording(path);
    EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
    frame_->openRecording(dir_.filePath(QStringLiteral("missing.mLog")));
    EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(dialogs.errors.size(), 1);

    // Files handed over at once: what can be opened is, and the others are
    // told in one box, however many they are.
    QStringList handed;
    for (int i = 0; i < 30; ++i) {
        handed << dir_.filePath(QStringLiteral("gone-%1.mLog").arg(i));
    }
    recordings::SaveMlogFile(doc, dir_.filePath(QStringLiteral("b.mLog")).toStdString());
    handed << dir_.filePath(QStringLiteral("b.mLog"));
    frame_->openRecordings(handed);
    EXPECT_EQ(frame_->mdiArea()->subWindowList().size(), 2);
    ASSERT_EQ(dialogs.errors.size(), 2);
    EXPECT_TRUE(dialogs.errors.back().contains(QStringLiteral("gone-0.mLog")));
    EXPECT_TRUE(dialogs.errors.back().contains(QStringLiteral("22 more files cannot be opened")))
        << dialogs.errors.back().toStdString();
}

TEST_F(MainFrameStateTest, RepeatedMessageDoesNotPileUpBoxes) {
    const QString text = QStringLiteral("DateTime is wrong, please correct datetime!");
    emit frame_->station().link().engineEvent(events::MessageEvent{text.toStdString()});
    emit frame_->station().link().engineEvent(events::MessageEvent{text.toStdString()});
    QList<QMessageBox*> boxes = frame_->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first()->text(), text);
    EXPECT_TRUE(boxes.first()->isVisible());
    // Decoding went on: the box does not hold the frame's event loop.
    showReading();
    EXPECT_EQ(frame_->displayPanel()->displayMode(), 1);

    // A message with a long name, which its box wraps, is not repeated either.
    const QString long_text =
        QStringLiteral("Cannot write /home/user/measurements/a_very_long_recording_name.mLog");
    emit frame_->station().link().engineEvent(events::MessageEvent{long_text.toStdString()});
    emit frame_->station().link().engineEvent(events::MessageEvent{long_text.toStdString()});
    int shown = 0;
    for (const QMessageBox* box : frame_->findChildren<QMessageBox*>()) {
        shown += box->isVisible() && box->text().remove(QChar(0x200B)) == long_text ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(MainFrameStateTest, ALoggerGroupsImpossibleDateIsAnError) {
    emit frame_->station().link().engineEvent(events::MessageEvent{logger::kDateTimeWrongMessage});
    const QList<QMessageBox*> boxes = frame_->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first()->windowTitle(), QStringLiteral("error"));
    EXPECT_EQ(boxes.first()->text(),
              QStringLiteral("The datatime is wrong, Please check and change!"));
}

TEST(AboutBoxTest, ShowsCaptionAndVersionText) {
    shell::CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    auto* text = about.findChild<QLabel*>(QStringLiteral("aboutText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Holvak Multimeter Software Version 1.2 "));
    // The program's own version and build under the text it has always shown.
    auto* build = about.findChild<QLabel*>(QStringLiteral("aboutBuild"));
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(build->text().startsWith(QStringLiteral("meterdesk " MD_VERSION " (build ")))
        << build->text().toStdString();
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("aboutIcon"))->pixmap().isNull());
}

}  // namespace
}  // namespace md::test
