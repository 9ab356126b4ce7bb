// The main frame's menus, accelerators, tool bars and panes, found through the
// command ids their actions carry.
#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "command_actions.h"
#include "command_ids.h"
#include "control_dlg_bar.h"
#include "display/left_dlg.h"
#include "dock_page_bar.h"
#include "frame_fixture.h"
#include "status_panes.h"

namespace md::test {
namespace {

struct MenuItem {
    QStringList path;  // menu titles, then the item's text
    int id;
};

// Finds an item by its menu path and text; nullptr when there is none.
QAction* FindItem(QMenuBar* bar, const QStringList& path) {
    QList<QAction*> actions = bar->actions();
    for (int depth = 0; depth < path.size(); ++depth) {
        QAction* found = nullptr;
        for (QAction* action : actions) {
            if (action->text() == path.at(depth)) {
                found = action;
                break;
            }
        }
        if (found == nullptr || depth == path.size() - 1) {
            return found;
        }
        if (found->menu() == nullptr) {
            return nullptr;
        }
        actions = found->menu()->actions();
    }
    return nullptr;
}

class MainFrameMenuTest : public FrameFixture {
  protected:
    void SetUp() override { makeFrame(false); }
};

TEST_F(MainFrameMenuTest, TitleAndMenuOrder) {
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Holvak Multimeter Software"));
    QStringList titles;
    for (QAction* action : frame_->menuBar()->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Com Port", "&Real Time", "Data&Logger",
                                   "&Graph Setting", "&Window", "&Help"}));
}

TEST_F(MainFrameMenuTest, ActiveRecordingWindowJoinsTheTitleAndCanBeClosed) {
    frame_->show();
    auto* recording = new QWidget;
    recording->setWindowTitle(QStringLiteral("New File1"));
    QMdiSubWindow* window = frame_->mdiArea()->addSubWindow(recording);
    window->showMaximized();
    frame_->mdiArea()->setActiveSubWindow(window);
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Holvak Multimeter Software - [New File1]"));
    recording->setWindowTitle(QStringLiteral("run.mLog"));
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Holvak Multimeter Software - [run.mLog]"));

    QAction* close = frame_->commands().action(cmd::kFileClose);
    ASSERT_TRUE(close->isEnabled());
    close->trigger();
    EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Holvak Multimeter Software"));
    EXPECT_FALSE(close->isEnabled());
}

TEST_F(MainFrameMenuTest, EveryItemCarriesItsCommandId) {
    const MenuItem items[] = {
        {{"&File", "&Open...\tCtrl+O"}, cmd::kFileOpen},
        {{"&File", "&Save"}, cmd::kFileSave},
        {{"&File", "Save as"}, cmd::kFileSaveAs},
        {{"&File", "&Export To Excel"}, cmd::kExportToExcel},
        {{"&File", "&Print", "&Graph"}, cmd::kPrintGraph},
        {{"&File", "&Print", "&Data"}, cmd::kPrintData},
        {{"&File", "Recent File"}, cmd::kFileMru1},
        {{"&File", "&Close"}, cmd::kFileClose},
        {{"&File", "E&xit"}, cmd::kAppExit},
        {{"&View", "&Toolbar"}, cmd::kViewToolbar},
        {{"&View", "&Status Bar"}, cmd::kViewStatusBar},
        {{"&View", "&Display Panel"}, cmd::kViewDisplayPanel},
        {{"&Window", "&Cascade"}, cmd::kWindowCascade},
        {{"&Window", "&Tile"}, cmd::kWindowTile},
        {{"&Com Port", "ConnectBle"}, cmd::kConnectBle},
        {{"&Real Time", "Start"}, cmd::kStart},
        {{"&Real Time", "Stop"}, cmd::kStop},
        {{"Data&Logger", "Download Multimeter Logger"}, cmd::kDownloadLogger},
        {{"&Graph Setting", "Setting"}, cmd::kGraphSetting},
        {{"&Help", "&Help"}, cmd::kHelp},
        {{"&Help", "&About"}, cmd::kAppAbout},
    };
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.path.join(QStringLiteral(" / ")).toStdString());
        QAction* action = FindItem(frame_->menuBar(), item.path);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(CommandActions::IdOf(action), item.id);
        EXPECT_TRUE(action->isVisible());
    }
}

TEST_F(MainFrameMenuTest, AcceleratorsAreBoundToTheirCommands) {
    const struct {
        QKeySequence keys;
        int id;
    } accelerators[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), cmd::kFileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), cmd::kFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), cmd::kFileSave},
        {QKeySequence(Qt::Key_F6), cmd::kNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), cmd::kPrevPane},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), cmd::kEditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), cmd::kEditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), cmd::kEditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), cmd::kEditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), cmd::kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), cmd::kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), cmd::kEditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), cmd::kEditPaste},
    };
    for (const auto& accelerator : accelerators) {
        SCOPED_TRACE(accelerator.keys.toString().toStdString());
        QAction* action = frame_->commands().action(accelerator.id);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->shortcuts().contains(accelerator.keys));
        // Bound in the frame itself, so the keys work without a menu open.
        EXPECT_TRUE(frame_->actions().contains(action));
    }
}

TEST_F(MainFrameMenuTest, CommandsOfWindowsNotBuiltYetAreVisibleButDisabled) {
    for (int id : {cmd::kFileNew, cmd::kFileOpen, cmd::kFileSave, cmd::kFileSaveAs,
                   cmd::kExportToExcel, cmd::kPrintGraph, cmd::kPrintData, cmd::kFileClose,
                   cmd::kDownloadLogger, cmd::kGraphSetting}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(frame_->commands().action(id)->isEnabled());
    }
    for (int id : {cmd::kAppExit, cmd::kConnectBle, cmd::kHelp, cmd::kAppAbout, cmd::kStart}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(frame_->commands().action(id)->isEnabled());
    }
    // Stop follows `recording`, which is clear at start.
    EXPECT_FALSE(frame_->commands().action(cmd::kStop)->isEnabled());
}

TEST_F(MainFrameMenuTest, MainToolBarHasTheSevenButtonsInOrder) {
    QList<int> ids;
    for (QAction* action : frame_->mainToolBar()->actions()) {
        ids << CommandActions::IdOf(action);
        EXPECT_FALSE(action->icon().isNull());
    }
    EXPECT_EQ(ids, (QList<int>{cmd::kFileOpen, cmd::kFileSave, cmd::kExportToExcel, cmd::kStart,
                               cmd::kStop, cmd::kPrintGraph, cmd::kAppAbout}));
    EXPECT_EQ(frame_->mainToolBar()->iconSize(), QSize(30, 30));
    EXPECT_EQ(frame_->toolBarArea(frame_->mainToolBar()), Qt::TopToolBarArea);
}

TEST_F(MainFrameMenuTest, GraphToolBarButtonsAreDisabledAndBigSmallHidden) {
    CControlDlgBar* bar = frame_->graphToolBar();
    EXPECT_EQ(frame_->toolBarArea(bar), Qt::TopToolBarArea);
    const struct {
        int id;
        const char* caption;
        bool visible;
    } tools[] = {{cmd::kToolMove, "Move", true}, {cmd::kToolRect, "Rect", true},
                 {cmd::kToolYBig, "YBig", true}, {cmd::kToolXBig, "XBig", true},
                 {cmd::kToolBig, "Big", false},  {cmd::kToolSmall, "Small", false},
                 {cmd::kToolShow, "Show", true}, {cmd::kToolAll, "All", true},
                 {cmd::kToolFft, "FFT", true}};
    ASSERT_EQ(bar->actions().size(), 9);
    for (int index = 0; index < 9; ++index) {
        QAction* action = bar->actions().at(index);
        SCOPED_TRACE(tools[index].caption);
        EXPECT_EQ(CommandActions::IdOf(action), tools[index].id);
        EXPECT_EQ(action->text(), QString::fromLatin1(tools[index].caption));
        EXPECT_EQ(action->isVisible(), tools[index].visible);
        EXPECT_FALSE(action->isEnabled());
    }
}

TEST_F(MainFrameMenuTest, DockingPaneOnTheLeftWithItsTwoPages) {
    CDockPageBar* dock = frame_->dockPageBar();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("DockPageBar"));
    EXPECT_EQ(frame_->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    ASSERT_EQ(dock->pages()->count(), 2);
    EXPECT_EQ(dock->pages()->tabText(0), QStringLiteral("Display"));
    EXPECT_EQ(dock->pages()->tabText(1), QStringLiteral("Logger List"));
    EXPECT_TRUE(dock->page(QStringLiteral("Display"))->isAncestorOf(frame_->displayPanel()));
}

TEST_F(MainFrameMenuTest, ViewItemsShowAndHideTheBars) {
    frame_->show();
    QAction* toolbar = frame_->commands().action(cmd::kViewToolbar);
    ASSERT_TRUE(toolbar->isChecked());
    toolbar->trigger();
    EXPECT_FALSE(frame_->mainToolBar()->isVisible());
    toolbar->trigger();
    EXPECT_TRUE(frame_->mainToolBar()->isVisible());
    frame_->commands().action(cmd::kViewStatusBar)->trigger();
    EXPECT_FALSE(frame_->statusBar()->isVisible());

    // The meter panel's pane: View hides it and brings it back after it was closed.
    QAction* panel = frame_->commands().action(cmd::kViewDisplayPanel);
    ASSERT_TRUE(panel->isChecked());
    panel->trigger();
    EXPECT_FALSE(frame_->dockPageBar()->isVisible());
    panel->trigger();
    EXPECT_TRUE(frame_->dockPageBar()->isVisible());
    frame_->dockPageBar()->close();
    EXPECT_FALSE(panel->isChecked());
    panel->trigger();
    EXPECT_TRUE(frame_->dockPageBar()->isVisible());
}

// Window lists the recording windows, the active one checked; an entry brings
// its window to the front. Cascade and Tile need a window to arrange.
TEST_F(MainFrameMenuTest, WindowMenuListsAndActivatesTheRecordingWindows) {
    frame_->show();
    QAction* cascade = frame_->commands().action(cmd::kWindowCascade);
    EXPECT_FALSE(cascade->isEnabled());
    QMdiSubWindow* windows[2];
    for (int i = 0; i < 2; ++i) {
        auto* recording = new QWidget;
        recording->setWindowTitle(QStringLiteral("New File%1").arg(i + 1));
        windows[i] = frame_->mdiArea()->addSubWindow(recording);
        windows[i]->show();
    }
    frame_->mdiArea()->setActiveSubWindow(windows[1]);
    EXPECT_TRUE(cascade->isEnabled());
    EXPECT_TRUE(frame_->commands().action(cmd::kWindowTile)->isEnabled());

    QMenu* menu = FindItem(frame_->menuBar(), {"&Window"})->menu();
    emit menu->aboutToShow();
    emit menu->aboutToShow();  // listing again does not repeat the entries
    QStringList entries;
    QAction* first = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || CommandActions::IdOf(action) != 0)
            continue;
        entries << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
        if (first == nullptr)
            first = action;
    }
    EXPECT_EQ(entries, (QStringList{"&1 New File1", "&2 New File2 *"}));
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(frame_->mdiArea()->activeSubWindow(), windows[0]);
}

TEST_F(MainFrameMenuTest, HelpWithoutAManualSaysSo) {
    frame_->show();
    frame_->commands().action(cmd::kHelp)->trigger();
    auto* box = frame_->findChild<QMessageBox*>(QStringLiteral("NoManualBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("help.chm")));
    box->close();
}

// The link's state stays in view at the right of the status bar.
TEST_F(MainFrameMenuTest, LinkStatePaneFollowsTheLink) {
    LinkStatusPane* pane = frame_->linkStatus();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(frame_->statusBar()->isAncestorOf(pane));
    EXPECT_EQ(pane->text(), QStringLiteral("Not connected"));
    pane->setNoData();  // a link that never connected is not "silent"
    EXPECT_EQ(pane->text(), QStringLiteral("Not connected"));
    pane->setConnected(QStringLiteral("c4:be:84:01:02:03"));
    EXPECT_EQ(pane->text(), QStringLiteral("Connected to C4:BE:84:01:02:03"));
    pane->setNoData();
    EXPECT_EQ(pane->text(), QStringLiteral("No data"));
    pane->dataArrived();
    EXPECT_EQ(pane->text(), QStringLiteral("Connected to C4:BE:84:01:02:03"));
    pane->setNotConnected();
    pane->dataArrived();
    EXPECT_EQ(pane->text(), QStringLiteral("Not connected"));
}

}  // namespace
}  // namespace md::test
