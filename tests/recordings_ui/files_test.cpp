// SPDX-License-Identifier: GPL-3.0-or-later
// Save, Save As, Open, Export To Excel and the crash journals.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "app/graph/graph_dlg.h"
#include "app/recordings/child_frame.h"
#include "app/recordings/data_list_model.h"
#include "core/recordings/journal.h"
#include "core/recordings/mlog_archive.h"
#include "windows_fixture.h"

namespace md::test {
namespace {

using FilesTest = WindowsTest;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList JournalFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.journal")}, QDir::Files);
}

TEST_F(FilesTest, SaveThenOpenReproducesThePointsTheSummaryAndTheYRange) {
    windows_->start();
    for (float v : {1.0f, 2.5f, -0.5f, 3.25f}) {
        Live("VDC", v);
    }
    windows_->stop();
    const std::vector<recordings::CObData> points = active().doc.list0();
    const QString summary = activeView().summary().toPlainText();

    QSignalSpy used(windows_.get(), &recordings_ui::RecordingWindows::fileUsed);
    dialogs_->save_path = tempPath(QStringLiteral("run"));
    ASSERT_TRUE(windows_->save());
    EXPECT_EQ(dialogs_->suggested_save, QStringLiteral("New File1.mLog"));
    const QString path = tempPath(QStringLiteral("run.mLog"));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(area_.currentSubWindow()->windowTitle(), QStringLiteral("run.mLog"));
    ASSERT_EQ(used.count(), 1);
    EXPECT_EQ(used.front().front().toString(), path);

    windows_->closeActive();
    ASSERT_TRUE(windows_->openPath(path));
    EXPECT_EQ(area_.currentSubWindow()->windowTitle(), QStringLiteral("run.mLog"));
    EXPECT_EQ(active().doc.list0(), points);
    EXPECT_FALSE(active().view.live);
    EXPECT_EQ(activeView().summary().toPlainText(), summary);
    const paint::AxisSet& axes = activeView().graph().axes();
    EXPECT_DOUBLE_EQ(axes.y_max, 3.25 + 0.375);
    EXPECT_DOUBLE_EQ(axes.y_min, -0.5 - 0.375);

    // An opened recording never receives live readings.
    flags_.recording_ = true;
    Live("VDC", 9);
    EXPECT_EQ(active().doc.list0().size(), points.size());
}

TEST_F(FilesTest, SaveWritesToTheSameFileUnlessItIsReadOnly) {
    windows_->start();
    Live("VDC", 1);
    dialogs_->save_path = tempPath(QStringLiteral("first.mLog"));
    ASSERT_TRUE(windows_->saveAs());
    Live("VDC", 2);

    dialogs_->suggested_save.clear();
    ASSERT_TRUE(windows_->save());
    EXPECT_TRUE(dialogs_->suggested_save.isEmpty()) << "no dialog for a file that has a name";
    EXPECT_EQ(recordings::LoadMlogFile(dialogs_->save_path.toStdString()).list0().size(), 2u);

    QFile::setPermissions(dialogs_->save_path, QFile::ReadOwner | QFile::ReadUser);
    dialogs_->save_path = tempPath(QStringLiteral("second.mLog"));
    ASSERT_TRUE(windows_->save());
    EXPECT_EQ(dialogs_->suggested_save, QStringLiteral("first.mLog"));
    EXPECT_TRUE(QFileInfo::exists(dialogs_->save_path));
}

TEST_F(FilesTest, ADamagedFileShowsAMessageAndOpensNothing) {
    windows_->start();
    Live("VDC", 1);
    Live("VDC", 2);
    dialogs_->save_path = tempPath(QStringLiteral("good.mLog"));
    windows_->save();
    windows_->closeActive();
    const QByteArray good = FileBytes(dialogs_->save_path);

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.mLog", QByteArray()},
        {"truncated.mLog", good.left(good.size() / 2)},
        {"garbage.mLog", QByteArray("this is not a recording at all")},
    };
    for (const auto& c : cases) {
        const QString path = tempPath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        dialogs_->errors.clear();
        EXPECT_FALSE(windows_->openPath(path)) << c.name;
        ASSERT_EQ(dialogs_->errors.size(), 1) << c.name;
        EXPECT_TRUE(dialogs_->errors.front().contains(QString::fromLatin1(c.name)));
    }
    EXPECT_FALSE(windows_->openPath(tempPath(QStringLiteral("missing.mLog"))));
    EXPECT_TRUE(windows_->recordings().recordings().empty());
}

TEST_F(FilesTest, AnOpenedFileListsItsSubRowsUnderTheirMainRow) {
    recordings::CMyZeripDoc doc;
    protocol::Reading reading;
    reading.ol_value = 1000;
    for (int i = 0; i < 3; ++i) {
        doc.AddPoint(0, "V", i, "t", "VDC", i, 1.0, reading);
    }
    doc.AddPoint(1, "V", 1, "t", "Max", 7, 1.0, reading);
    doc.AddPoint(1, "V", 1, "t", "Min", 0.5, 1.0, reading);
    const QString path = tempPath(QStringLiteral("statistics.mLog"));
    recordings::SaveMlogFile(doc, path.toStdString());

    ASSERT_TRUE(windows_->openPath(path));
    const recordings_ui::DataListModel& list = activeView().dataListModel();
    ASSERT_EQ(list.rowCount(), 5);
    QStringList ids;
    QStringList types;
    for (int row = 0; row < 5; ++row) {
        ids << list.index(row, 0).data().toString();
        types << list.index(row, 4).data().toString();
    }
    EXPECT_EQ(ids, QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(types, QStringList({"VDC", "VDC", "Max", "Min", "VDC"}));

    // The same file again brings its window to the front.
    EXPECT_TRUE(windows_->openPath(path));
    EXPECT_EQ(windows_->recordings().recordings().size(), 1u);
}

TEST_F(FilesTest, ExportWritesTheXlsTextAWorkbookOrCommaSeparatedValues) {
    windows_->newRecording();
    EXPECT_FALSE(windows_->exportActive()) << "nothing to export";
    EXPECT_TRUE(dialogs_->suggested_export.isEmpty()) << "no dialog without points";

    windows_->start();
    Live("VDC", 1.25f);
    dialogs_->export_target = {tempPath(QStringLiteral("out.xls")), recordings::ExportFormat::Xls};
    QStringList exported;
    QObject::connect(windows_.get(), &recordings_ui::RecordingWindows::exported,
                     [&exported](const QString& path) { exported << path; });
    ASSERT_TRUE(windows_->exportActive());
    EXPECT_EQ(exported, QStringList{dialogs_->export_target.path}) << "the status bar says where";
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2} \\d{1,2}-\\d{1,2}\\.xls$"))
            .match(dialogs_->suggested_export)
            .hasMatch())
        << dialogs_->suggested_export.toStdString();
    const QByteArray xls = FileBytes(dialogs_->export_target.path);
    EXPECT_TRUE(xls.startsWith(QByteArray("\xFF\xFE", 2)));
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(xls.constData() + 2),
                                 (xls.size() - 2) / 2)
                  .count(QLatin1Char('\n')),
              7);

    dialogs_->export_target = {tempPath(QStringLiteral("out.csv")), recordings::ExportFormat::Csv};
    ASSERT_TRUE(windows_->exportActive());
    EXPECT_EQ(FileBytes(dialogs_->export_target.path),
              QByteArray("ID,Unit,Value,Type,DateTime\r\n1,V,1.2500,VDC,15/12/26 10:00:00\r\n"));

    dialogs_->export_target = {tempPath(QStringLiteral("out.xlsx")),
                               recordings::ExportFormat::Xlsx};
    ASSERT_TRUE(windows_->exportActive());
    EXPECT_TRUE(FileBytes(dialogs_->export_target.path).startsWith("PK")) << "a zip package";
}

TEST(ExportTargetTest, TheTypedExtensionDecidesTheFormatAndTheFilterOnlyWithoutOne) {
    using recordings::ExportFormat;
    const struct {
        const char* path;
        ExportFormat filter;
        ExportFormat format;
    } cases[] = {
        {"/d/name.csv", ExportFormat::Xls, ExportFormat::Csv},  // typed over the ".xls" filter
        {"/d/name.CSV", ExportFormat::Xls, ExportFormat::Csv},
        {"/d/name.xls", ExportFormat::Csv, ExportFormat::Xls},
        {"/d/name.XLSX", ExportFormat::Xls, ExportFormat::Xlsx},
        {"/d/name.txt", ExportFormat::Csv, ExportFormat::Csv},
        {"/d/name.txt", ExportFormat::Xlsx, ExportFormat::Xlsx},
        {"/d/name", ExportFormat::Xls, ExportFormat::Xls},
    };
    for (const auto& c : cases) {
        const recordings_ui::RecordingDialogs::ExportTarget target =
            recordings_ui::ExportTargetFor(QString::fromLatin1(c.path), c.filter);
        EXPECT_EQ(target.format, c.format) << c.path;
        EXPECT_EQ(target.path, QString::fromLatin1(c.path));
    }
}

TEST_F(FilesTest, ARecordingIsJournaledUntilItIsSaved) {
    windows_->start();
    Live("VDC", 1);
    EXPECT_EQ(JournalFiles(journalDir()).size(), 1);
    windows_->stop();
    dialogs_->save_path = tempPath(QStringLiteral("kept.mLog"));
    ASSERT_TRUE(windows_->save());
    EXPECT_TRUE(JournalFiles(journalDir()).isEmpty());
}

TEST_F(FilesTest, RecordingGoesOnWhenNoJournalCanBeWritten) {
    // A file where the journal folder should be: no journal can be created.
    const QString blocked = tempPath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly);
    makeWindows(blocked);

    windows_->start();
    Live("VDC", 1);
    Live("VDC", 2);
    EXPECT_EQ(active().doc.list0().size(), 2u);
    ASSERT_EQ(dialogs_->errors.size(), 1) << "the user is told once";
    EXPECT_TRUE(dialogs_->errors.front().contains(QStringLiteral("crash")));
}

using ClosingTest = WindowsTest;

TEST_F(ClosingTest, AWindowWithPointsNeverSavedAsksBeforeItCloses) {
    windows_->start();
    Live("VDC", 1);
    Live("VDC", 2);
    const QString title = QString::fromStdString(active().title);

    dialogs_->close_answer = recordings_ui::RecordingDialogs::CloseAnswer::Cancel;
    windows_->closeActive();
    EXPECT_EQ(dialogs_->asked_before_closing, QList<QStringList>{{title}});
    ASSERT_EQ(windowCount(), 1) << "Cancel keeps the window";
    EXPECT_EQ(JournalFiles(journalDir()).size(), 1);
    EXPECT_TRUE(flags_.recording_) << "and it goes on recording";

    dialogs_->close_answer = recordings_ui::RecordingDialogs::CloseAnswer::Save;
    dialogs_->save_path = tempPath(QStringLiteral("kept.mLog"));
    windows_->closeActive();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(recordings::LoadMlogFile(dialogs_->save_path.toStdString()).list0().size(), 2u);
    EXPECT_TRUE(JournalFiles(journalDir()).isEmpty());
}

TEST_F(ClosingTest, DiscardGivesThePointsUpAndSavedOrOpenedRecordingsCloseWithoutAQuestion) {
    windows_->start();
    Live("VDC", 1);
    windows_->closeActive();  // the scripted answer is Discard
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(JournalFiles(journalDir()).isEmpty());
    EXPECT_EQ(dialogs_->asked_before_closing.size(), 1);

    windows_->start();
    Live("VDC", 1);
    windows_->stop();
    dialogs_->save_path = tempPath(QStringLiteral("a.mLog"));
    ASSERT_TRUE(windows_->save());
    windows_->closeActive();
    ASSERT_TRUE(windows_->openPath(dialogs_->save_path));
    windows_->closeActive();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(dialogs_->asked_before_closing.size(), 1) << "nothing more was asked";
}

TEST_F(ClosingTest, QuittingAsksOnceForAllRecordingsWithPointsNeverSaved) {
    windows_->start();
    Live("VDC", 1);
    Live("mVDC", 2);  // a new function: a second window
    Live("mVDC", 3);
    ASSERT_EQ(windowCount(), 2);

    dialogs_->close_answer = recordings_ui::RecordingDialogs::CloseAnswer::Cancel;
    EXPECT_FALSE(windows_->prepareToQuit());
    ASSERT_EQ(dialogs_->asked_before_closing.size(), 1);
    EXPECT_EQ(dialogs_->asked_before_closing.front(), (QStringList{"New File1", "New File2"}));

    dialogs_->close_answer = recordings_ui::RecordingDialogs::CloseAnswer::Discard;
    EXPECT_TRUE(windows_->prepareToQuit());
    area_.closeAllSubWindows();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(dialogs_->asked_before_closing.size(), 2) << "the windows ask nothing more";
    EXPECT_TRUE(JournalFiles(journalDir()).isEmpty());
}

TEST_F(ClosingTest, AnUnattendedRunNeverAsksAndKeepsTheJournals) {
    windows_->setAskBeforeClosing(false);
    windows_->start();
    Live("VDC", 1);
    EXPECT_TRUE(windows_->prepareToQuit());
    area_.closeAllSubWindows();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(dialogs_->asked_before_closing.isEmpty());
    EXPECT_EQ(JournalFiles(journalDir()).size(), 1) << "offered again at the next start";
}

class RecoveryTest : public WindowsTest {
  protected:
    // A journal as a program that ended without saving left it.
    void writeJournal(const QString& name, int points) {
        QDir().mkpath(journalDir());
        std::ofstream out(QDir(journalDir()).filePath(name).toStdString());
        recordings::JournalWriter writer(out, "New File3", false);
        recordings::CMyZeripDoc doc;
        protocol::Reading reading;
        reading.ol_value = 1000;
        for (int i = 0; i < points; ++i) {
            doc.AddPoint(0, "V", i, "t", "VDC", i * 2.0, 0, reading);
            writer.append(0, doc.list0().back(), doc);
        }
    }
};

TEST_F(RecoveryTest, AnUnfinishedJournalIsOfferedAndReopened) {
    writeJournal(QStringLiteral("meterdesk-999999999-1.journal"), 3);
    ASSERT_EQ(windows_->recoverJournals(), 1);
    EXPECT_EQ(dialogs_->offered, QStringList({"New File3 (3 points)"}));
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(active().title, "New File3 (recovered)");
    EXPECT_EQ(active().doc.list0().size(), 3u);
    EXPECT_FALSE(active().view.live);

    // The reopened recording has a journal of this program until it is closed.
    const QStringList journals = JournalFiles(journalDir());
    ASSERT_EQ(journals.size(), 1);
    EXPECT_NE(journals.front(), QStringLiteral("meterdesk-999999999-1.journal"));
    windows_->closeActive();
    EXPECT_TRUE(JournalFiles(journalDir()).isEmpty());
}

// A journal whose writer holds its lock is left alone, whatever process id
// its name carries; a journal named after a running process (this one) whose
// writer ended is offered.
TEST_F(RecoveryTest, DeclinedJournalsAreDiscardedAndRunningOnesLeftAlone) {
    writeJournal(QStringLiteral("meterdesk-%1-1.journal").arg(QCoreApplication::applicationPid()),
                 2);
    const QString running = QStringLiteral("meterdesk-999999999-7.journal");
    writeJournal(running, 2);
    const int writer =
        ::open(QDir(journalDir()).filePath(running).toLocal8Bit().constData(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    dialogs_->recover = false;
    EXPECT_EQ(windows_->recoverJournals(), 0);
    EXPECT_EQ(dialogs_->offered.size(), 1);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(JournalFiles(journalDir()), QStringList({running}));

    dialogs_->offered.clear();
    EXPECT_EQ(windows_->recoverJournals(), 0);
    EXPECT_TRUE(dialogs_->offered.isEmpty()) << "nothing left to offer";
    ::close(writer);
}

}  // namespace
}  // namespace md::test
