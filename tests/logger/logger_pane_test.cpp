// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop side of the logger: the "Logger List" pane, the progress window
// and the downloaded groups behind them, fed with the download's events.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../recordings_ui/scripted_dialogs.h"
#include "app/logger/logger_downloads.h"
#include "app/logger/logger_list.h"
#include "app/logger/wait_dlg.h"
#include "core/logger/group_files.h"
#include "core/recordings/mlog_archive.h"

namespace md::test {
namespace {

using logger_ui::CLoggerList;
using logger_ui::CWaitDlg;
using logger_ui::LoggerDownloads;

TEST(LeadingNumber, ReadsLeadingDigitsAsTheCLibraryDoes) {
    const std::pair<const char*, int> cases[] = {{"3", 3},  {" 12 ", 12}, {"7abc", 7}, {"-4", -4},
                                                 {"+5", 5}, {"abc", 0},   {"", 0}};
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(logger_ui::LeadingNumber(QString::fromLatin1(text)), number) << text;
    }
}

std::vector<QAction*> Actions(QMenu& menu) {
    std::vector<QAction*> out;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            out.push_back(action);
        }
    }
    return out;
}

TEST(LoggerListMenu, OffersTheRowUnderTheMouseAndEveryGroup) {
    CLoggerList list;
    QSignalSpy chosen(&list, &CLoggerList::groupChosen);
    QSignalSpy save(&list, &CLoggerList::saveGroupChosen);
    QSignalSpy save_all(&list, &CLoggerList::saveAllChosen);
    {
        QMenu empty;
        list.fillContextMenu(empty, -1);
        const std::vector<QAction*> actions = Actions(empty);
        ASSERT_EQ(actions.size(), 3u);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("Open"));
        EXPECT_EQ(actions[1]->text(), QStringLiteral("Save Group As\u2026"));
        EXPECT_EQ(actions[2]->text(), QStringLiteral("Save All Groups\u2026"));
        for (QAction* action : actions) {
            EXPECT_FALSE(action->isEnabled()) << "nothing listed, nothing to do";
        }
    }
    list.appendRow({"VDC", "01-06-2025, 08 00 00", "120", "1", "1"});
    list.appendRow({"HZ", "01-06-2025, 10 00 00", "40", "5", "3"});
    QMenu outside;
    list.fillContextMenu(outside, -1);
    EXPECT_FALSE(Actions(outside)[0]->isEnabled());
    EXPECT_TRUE(Actions(outside)[2]->isEnabled());

    QMenu on_row;
    list.fillContextMenu(on_row, 1);
    Actions(on_row)[0]->trigger();
    Actions(on_row)[1]->trigger();
    Actions(on_row)[2]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 3);
    ASSERT_EQ(save.size(), 1);
    EXPECT_EQ(save[0][0].toInt(), 3);
    EXPECT_EQ(save_all.size(), 1);

    // A double click reads column 4 whichever column was clicked; an empty
    // area and a negative address ask nothing.
    emit list.table().cellDoubleClicked(0, 2);
    emit list.table().cellDoubleClicked(-1, 0);
    list.appendRow({"x", "y", "1", "1", "-2"});
    emit list.table().cellDoubleClicked(2, 0);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[1][0].toInt(), 1);
}

TEST(WaitDlg, BarsFollowTheStepsAndCancelAsksOnce) {
    CWaitDlg dialog;
    QSignalSpy cancel(&dialog, &CWaitDlg::cancelRequested);
    using protocol::LoggerProgress;
    using protocol::ProgressBar;
    const LoggerProgress steps[] = {
        {ProgressBar::Groups, 0, 2, true},  {ProgressBar::Blocks, 0, 3, true},
        {ProgressBar::Blocks, 1, 3, false}, {ProgressBar::Blocks, 2, 3, false},
        {ProgressBar::Blocks, 3, 3, false}, {ProgressBar::Groups, 1, 2, false},
        {ProgressBar::Blocks, 0, 1, true}};
    for (const LoggerProgress& step : steps) {
        dialog.apply(step);
    }
    EXPECT_EQ(dialog.blocksBar()->maximum(), 1);
    EXPECT_EQ(dialog.blocksBar()->value(), 0);
    EXPECT_EQ(dialog.groupsBar()->maximum(), 2);
    EXPECT_EQ(dialog.groupsBar()->value(), 1);

    dialog.show();
    dialog.cancelButton()->click();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(cancel.size(), 1) << "asked once; the download says when it has ended";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    dialog.reset();
    EXPECT_TRUE(dialog.cancelButton()->isEnabled());
    EXPECT_EQ(dialog.groupsBar()->value(), 0);
}

logger::LoggerListData Entry(int address, const char* function, const char* time) {
    return {function, time, 2, 1, address};
}

logger::LoggerGroupEvent Group(const logger::LoggerListData& entry, std::vector<double> values) {
    logger::LoggerGroupEvent event;
    event.record_address = entry.record_address;
    for (std::size_t i = 0; i < values.size(); ++i) {
        recordings::CObData point;
        point.value = values[i];
        point.unit = "VDC";
        point.index = entry.record_address;
        point.time = "1/6/2025 8:0:" + std::to_string(i);
        point.function = entry.function_name;
        point.ol_value = 1000;
        event.points.push_back(point);
    }
    event.row = {entry.function_name, entry.record_time, "2", "1",
                 std::to_string(entry.record_address)};
    return event;
}

// Two listed groups (addresses 1 and 2) of which group 2 has been fetched.
class LoggerDownloadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        downloads_.onEvent(events::LoggerStartedEvent{});
        downloads_.onEvent(logger::LoggerDirectoryEvent{{first_, second_}});
        downloads_.onEvent(protocol::LoggerProgress{protocol::ProgressBar::Groups, 0, 2, true});
        downloads_.onEvent(Group(second_, {1.5, 2.5}));
    }

    QString fileIn(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    QWidget window_;
    CLoggerList list_;
    ScriptedDialogs dialogs_;
    LoggerDownloads downloads_{list_, &window_,
                               [this]() -> recordings_ui::RecordingDialogs& { return dialogs_; }};
    QTemporaryDir dir_;
    logger::LoggerListData first_ = Entry(1, "VDC", "01-06-2025, 08 00 00");
    logger::LoggerListData second_ = Entry(2, "VDC", "01-06-2025, 09 30 05");
};

TEST_F(LoggerDownloadsTest, AStallNamesTheGroupsNotFetchedAndKeepsTheOthers) {
    QSignalSpy messages(&downloads_, &LoggerDownloads::message);
    QSignalSpy status(&downloads_, &LoggerDownloads::status);
    ASSERT_TRUE(downloads_.running());
    ASSERT_TRUE(downloads_.waitDialog()->isVisible());
    downloads_.onEvent(logger::LoggerStoppedEvent{logger::LoggerStop::NoAnswer, true, {first_}});
    EXPECT_FALSE(downloads_.running());
    EXPECT_FALSE(downloads_.waitDialog()->isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(),
              QStringLiteral("The logger download stopped: the meter did not answer the request "
                             "for group 1.\n\nGroups not downloaded: 1 (VDC, 01-06-2025, 08 00 "
                             "00).\n\nThe 1 of 2 group(s) downloaded stay in the Logger List."));
    EXPECT_EQ(status.back()[0].toString(),
              QStringLiteral("Logger download stopped: 1 of 2 group(s) downloaded."));
    EXPECT_EQ(list_.table().rowCount(), 1);
    EXPECT_EQ(downloads_.records().size(), 2u);
}

TEST_F(LoggerDownloadsTest, ACancelIsToldInTheStatusBarOnly) {
    QSignalSpy messages(&downloads_, &LoggerDownloads::message);
    QSignalSpy status(&downloads_, &LoggerDownloads::status);
    downloads_.onEvent(logger::LoggerStoppedEvent{logger::LoggerStop::Cancelled, true, {first_}});
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.back()[0].toString(),
              QStringLiteral("Logger download cancelled: 1 of 2 group(s) downloaded."));
}

TEST_F(LoggerDownloadsTest, AnEmptyDirectoryEndsWithAMessageAndAnEmptyList) {
    QSignalSpy messages(&downloads_, &LoggerDownloads::message);
    downloads_.onEvent(events::LoggerStartedEvent{});
    EXPECT_EQ(list_.table().rowCount(), 0);
    EXPECT_TRUE(downloads_.records().empty());
    downloads_.onEvent(logger::LoggerDirectoryEvent{});
    EXPECT_FALSE(downloads_.running());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0][0].toString().startsWith(
        QStringLiteral("The meter's logger holds no recorded groups")));
}

TEST_F(LoggerDownloadsTest, AGroupTheMeterSendsByItselfGoesToTheLoggerView) {
    QSignalSpy load(&downloads_, &LoggerDownloads::loadPoints);
    downloads_.onEvent(logger::LoggerTransferEvent{Group(first_, {7.0}).points});
    ASSERT_EQ(load.size(), 1);
    EXPECT_EQ(load[0][1].toInt(), 0);
    EXPECT_FALSE(downloads_.waitDialog()->isVisible());
}

TEST_F(LoggerDownloadsTest, SavedGroupsAreNamedAsTheCommandLineToolNamesThem) {
    dialogs_.save_path = fileIn(QStringLiteral("mine.mLog"));
    downloads_.saveGroup(1);  // not fetched: nothing to save
    EXPECT_TRUE(dialogs_.suggested_save.isEmpty());
    downloads_.saveGroup(2);
    EXPECT_TRUE(dialogs_.suggested_save.endsWith(QStringLiteral("/group_2_20250601_093005.mLog")));
    const recordings::CMyZeripDoc saved =
        recordings::LoadMlogFile(QFile::encodeName(dialogs_.save_path).toStdString());
    EXPECT_EQ(saved.list0().size(), 2u);
    EXPECT_EQ(saved.list0()[1].value, 2.5);

    dialogs_.chosen_folder = dir_.path();
    downloads_.saveAllGroups();
    EXPECT_TRUE(QFile::exists(fileIn(QStringLiteral("group_2_20250601_093005.mLog"))));
    EXPECT_TRUE(dialogs_.replace_asked.isEmpty());
}

// Save All: each file that exists already is asked about on its own; "No"
// keeps that one and the others are still saved, as the status bar says.
TEST_F(LoggerDownloadsTest, SaveAllAsksAboutEachFileThatExists) {
    using Answer = recordings_ui::RecordingDialogs::ReplaceAnswer;
    downloads_.onEvent(Group(first_, {7.0}));  // groups 2 and 1 fetched
    const QString second = QString::fromStdString(logger::GroupFileName(second_));
    const QString first = QString::fromStdString(logger::GroupFileName(first_));
    QFile stale(fileIn(second));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    dialogs_.chosen_folder = dir_.path();
    QSignalSpy status(&downloads_, &LoggerDownloads::status);

    dialogs_.replace_answers = {Answer::Skip};
    downloads_.saveAllGroups();
    EXPECT_EQ(dialogs_.replace_asked, QStringList{second});
    EXPECT_EQ(QFileInfo(stale).size(), 3) << "kept";
    EXPECT_EQ(
        recordings::LoadMlogFile(QFile::encodeName(fileIn(first)).toStdString()).list0().size(), 1u)
        << "the other group is saved";
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(
        status.back()[0].toString(),
        QStringLiteral("Saved 1 group(s) in %1; 1 skipped (already there).").arg(dir_.path()));

    // Both exist now: one "Yes to All" replaces both; Cancel saves nothing.
    dialogs_.replace_asked.clear();
    dialogs_.replace_answers = {Answer::ReplaceAll};
    downloads_.saveAllGroups();
    EXPECT_EQ(dialogs_.replace_asked, QStringList{second});
    EXPECT_GT(QFileInfo(stale).size(), 3);
    EXPECT_EQ(status.back()[0].toString(),
              QStringLiteral("Saved 2 group(s) in %1.").arg(dir_.path()));
    const QDateTime before = QFileInfo(fileIn(first)).lastModified();
    dialogs_.replace_answers = {Answer::Cancel};
    downloads_.saveAllGroups();
    EXPECT_EQ(QFileInfo(fileIn(first)).lastModified(), before);
    EXPECT_TRUE(status.back()[0].toString().startsWith(QStringLiteral("Saved 0 group(s)")));
}

TEST_F(LoggerDownloadsTest, AFailedSaveSaysWhy) {
    dialogs_.chosen_folder = fileIn(QStringLiteral("missing/folder"));
    downloads_.saveAllGroups();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].startsWith(QStringLiteral("Cannot save group 2: ")))
        << dialogs_.errors[0].toStdString();
}

}  // namespace
}  // namespace md::test
