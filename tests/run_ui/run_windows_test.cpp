// SPDX-License-Identifier: GPL-3.0-or-later
// The run windows as the user meets them: a set of files opened as one run,
// its statistics line, the tools that zoom and show a point, the export, and
// the messages that name a file that cannot join.
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/run/run_view.h"
#include "app/run/run_windows.h"
#include "core/recordings/mlog_archive.h"
#include "core/run/run_view.h"
#include "run/run_points.h"

namespace md::run_ui {
namespace {

struct NoLink : recordings::LinkFlags {
    bool receiving() const override { return false; }
    bool recording() const override { return false; }
    void requestRecording(bool) override {}
};

class RunWindowsTest : public ::testing::Test {
  protected:
    RunWindowsTest() {
        window_.setCentralWidget(area_);
        window_.resize(1200, 800);
        window_.show();
        runs_.show_message = [this](const QString& text) { messages_ << text; };
    }

    // A recording of `count` points from `first_second` on, saved as `name`.
    QString saveRecording(const QString& name, std::int64_t first_second, int count,
                          const std::string& unit = "V") {
        recordings::CMyZeripDoc doc;
        for (int i = 0; i < count; ++i) {
            doc.list0().push_back(run::PointAt(first_second + i, 1.0 + i, unit));
        }
        const QString path = folder_.filePath(name);
        recordings::SaveMlogFile(doc, path.toStdString());
        return path;
    }

    QTemporaryDir folder_;
    QMainWindow window_;
    QMdiArea* area_ = new QMdiArea;
    NoLink link_;
    recordings::RecordingSet set_{link_};
    RunWindows runs_{area_, &window_, set_};
    QStringList messages_;
};

TEST_F(RunWindowsTest, OpensFilesAsOneRunWithItsStatistics) {
    const QString later = saveRecording(QStringLiteral("b.mLog"), 10, 3);
    const QString earlier = saveRecording(QStringLiteral("a.mLog"), 0, 2);
    ASSERT_TRUE(runs_.openFiles({later, earlier}));
    RunView* view = runs_.activeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Run: a.mLog and 1 more"));
    ASSERT_EQ(view->run()->size(), 5u);
    EXPECT_EQ(view->run()->sources()[0].name, "a.mLog");
    EXPECT_EQ(view->statisticsLine().text(),
              QStringLiteral("V: 5 points, max 3.0000 at 1/6/25 10:0:12, min 1.0000 at 1/6/25 "
                             "10:0:0, average 1.8000"));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(RunWindowsTest, OpensTheRestAndNamesARecordingThatOverlapsInTime) {
    const QString night = saveRecording(QStringLiteral("night.mLog"), 0, 100);
    const QString copy = saveRecording(QStringLiteral("copy.mLog"), 0, 100);
    const QString morning = saveRecording(QStringLiteral("morning.mLog"), 200, 10);
    ASSERT_TRUE(runs_.openFiles({night, copy, morning}));
    EXPECT_EQ(runs_.activeView()->windowTitle(), QStringLiteral("Run: night.mLog and 1 more"));
    EXPECT_EQ(runs_.activeView()->run()->size(), 110u);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].endsWith(QStringLiteral("\ncopy.mLog (overlaps night.mLog)")))
        << messages_[0].toStdString();
}

TEST_F(RunWindowsTest, NamesTheFileThatCannotJoin) {
    const QString good = saveRecording(QStringLiteral("a.mLog"), 0, 2);
    EXPECT_FALSE(runs_.openFiles({good, folder_.filePath(QStringLiteral("gone.mLog"))}));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("gone.mLog cannot be read: ")))
        << messages_[0].toStdString();
    QStringList five_units{good};
    int second = 10;
    for (const char* unit : {"mV", "HZ", "KHZ", "MHZ"}) {
        five_units << saveRecording(QString::fromLatin1(unit) + QStringLiteral(".mLog"), second, 1,
                                    unit);
        second += 10;
    }
    EXPECT_FALSE(runs_.openFiles(five_units));
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[1].contains(QStringLiteral("MHZ.mLog records MHZ")))
        << messages_[1].toStdString();
    EXPECT_TRUE(area_->subWindowList().isEmpty());
}

TEST_F(RunWindowsTest, ToolsZoomToADragAndShowTheNearestPoint) {
    ASSERT_TRUE(runs_.openFiles({saveRecording(QStringLiteral("a.mLog"), 0, 100)}));
    RunGraph& graph = runs_.activeView()->graph();
    const paint::RunLayout layout = paint::LayOutRun(graph.rect(), 1);
    const run::RunWindow& window = graph.picture().window;
    const int y = layout.bands[0].center().y();
    const int x20 =
        static_cast<int>(std::lround(paint::XOfTime(layout, window, run::kJuneFirstTen + 19.5)));
    const int x40 =
        static_cast<int>(std::lround(paint::XOfTime(layout, window, run::kJuneFirstTen + 39.5)));

    graph.setTool(RunTool::XBig);
    QTest::mousePress(&graph, Qt::LeftButton, {}, QPoint(x20, y));
    QTest::mouseMove(&graph, QPoint(x40, y));
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, QPoint(x40, y));
    EXPECT_TRUE(graph.zoomed());
    // Half-second edges: a pixel's rounding cannot move a point in or out.
    EXPECT_NEAR(graph.picture().window.start, run::kJuneFirstTen + 19.5, 0.2);
    EXPECT_NEAR(graph.picture().window.end, run::kJuneFirstTen + 39.5, 0.2);
    EXPECT_EQ(runs_.activeView()->statisticsLine().text(),
              QStringLiteral("V: 20 points, max 40.0000 at 1/6/25 10:0:39, min 21.0000 at 1/6/25 "
                             "10:0:20, average 30.5000"));

    graph.setTool(RunTool::Show);
    const run::RunWindow& zoomed = graph.picture().window;
    const int x30 =
        static_cast<int>(std::lround(paint::XOfTime(layout, zoomed, run::kJuneFirstTen + 30.2)));
    QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(x30, y));
    const auto* card = graph.findChild<QLabel*>(QStringLiteral("RunPointCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->text(), QStringLiteral("1/6/25 10:0:30\n31.0000 V\nVDC\na.mLog\nPoint 31"));

    graph.showAll();
    EXPECT_FALSE(graph.zoomed());
    EXPECT_EQ(graph.picture().window, run::WholeRunWindow(*runs_.activeView()->run()));
}

TEST_F(RunWindowsTest, ExportsTheActiveRunAsOneFile) {
    ASSERT_TRUE(runs_.openFiles({saveRecording(QStringLiteral("a.mLog"), 0, 2),
                                 saveRecording(QStringLiteral("b.mLog"), 2, 1)}));
    const QString path = folder_.filePath(QStringLiteral("run.csv"));
    QStringList exported;
    QObject::connect(&runs_, &RunWindows::exported,
                     [&exported](const QString& to) { exported << to; });
    ASSERT_TRUE(runs_.exportTo(path));
    EXPECT_EQ(exported, QStringList{path}) << "the status bar says where";
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(),
              "DateTime,Value,Unit,Type,Recording,Point\r\n"
              "1/6/25 10:0:0,1,V,VDC,a.mLog,1\r\n"
              "1/6/25 10:0:1,2,V,VDC,a.mLog,2\r\n"
              "1/6/25 10:0:2,1,V,VDC,b.mLog,1\r\n");
    EXPECT_FALSE(runs_.exportTo(folder_.filePath(QStringLiteral("run.xls"))));
    EXPECT_TRUE(messages_.back().contains(QStringLiteral("run.xls")));
}

// Export is offered for a run window only once its run holds points.
TEST_F(RunWindowsTest, AnEmptyWholeRunOffersNoExport) {
    std::vector<std::pair<bool, bool>> announced;
    QObject::connect(
        &runs_, &RunWindows::activeRunChanged,
        [&announced](bool active, bool has_points) { announced.emplace_back(active, has_points); });
    runs_.showLiveRun();
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), std::make_pair(true, false)) << "an empty Whole Run";
    ASSERT_TRUE(runs_.openFiles({saveRecording(QStringLiteral("a.mLog"), 0, 2)}));
    EXPECT_EQ(announced.back(), std::make_pair(true, true));
}

}  // namespace
}  // namespace md::run_ui
