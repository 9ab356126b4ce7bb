// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's menus, accelerators, tool bars and panes, found through the
// command ids their actions carry.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

#include "../scope/waveform_frame_builder.h"
#include "app/display/left_dlg.h"
#include "app/graph/graph_dlg.h"
#include "app/logger/logger_downloads.h"
#include "app/logger/logger_list.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_graph_commands.h"
#include "app/recordings/recording_windows.h"
#include "app/scope/osc_dlg.h"
#include "app/scope/scope_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/control_dlg_bar.h"
#include "app/shell/dock_page_bar.h"
#include "app/shell/help_file.h"
#include "app/shell/long_names.h"
#include "app/shell/recent_file_list.h"
#include "app/shell/status_panes.h"
#include "app/shell/tool_icons.h"
#include "app/shell/window_menu.h"
#include "frame_fixture.h"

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

    QAction* close = frame_->commands().action(shell::cmd::kFileClose);
    ASSERT_TRUE(close->isEnabled());
    close->trigger();
    EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Holvak Multimeter Software"));
    EXPECT_FALSE(close->isEnabled());
}

TEST_F(MainFrameMenuTest, EveryItemCarriesItsCommandId) {
    const MenuItem items[] = {
        {{"&File", "&Open...\tCtrl+O"}, shell::cmd::kFileOpen},
        {{"&File", "&Save"}, shell::cmd::kFileSave},
        {{"&File", "Save as"}, shell::cmd::kFileSaveAs},
        {{"&File", "&Export To Excel"}, shell::cmd::kExportToExcel},
        {{"&File", "&Print", "&Graph"}, shell::cmd::kPrintGraph},
        {{"&File", "&Print", "&Data"}, shell::cmd::kPrintData},
        {{"&File", "Recent File"}, shell::cmd::kFileMru1},
        {{"&File", "&Close"}, shell::cmd::kFileClose},
        {{"&File", "E&xit"}, shell::cmd::kAppExit},
        {{"&View", "&Toolbar"}, shell::cmd::kViewToolbar},
        {{"&View", "&Status Bar"}, shell::cmd::kViewStatusBar},
        {{"&View", "&Display Panel"}, shell::cmd::kViewDisplayPanel},
        {{"&Window", "&Cascade"}, shell::cmd::kWindowCascade},
        {{"&Window", "&Tile"}, shell::cmd::kWindowTile},
        {{"&Com Port", "ConnectBle"}, shell::cmd::kConnectBle},
        {{"&Com Port", "Reconnect Automatically"}, shell::cmd::kReconnect},
        {{"&Real Time", "Start"}, shell::cmd::kStart},
        {{"&Real Time", "Stop"}, shell::cmd::kStop},
        {{"Data&Logger", "Download Multimeter Logger"}, shell::cmd::kDownloadLogger},
        {{"&Graph Setting", "Setting"}, shell::cmd::kGraphSetting},
        {{"&Help", "&Help"}, shell::cmd::kHelp},
        {{"&Help", "&About"}, shell::cmd::kAppAbout},
    };
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.path.join(QStringLiteral(" / ")).toStdString());
        QAction* action = FindItem(frame_->menuBar(), item.path);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(shell::CommandActions::idOf(action), item.id);
        EXPECT_TRUE(action->isVisible());
    }
}

TEST_F(MainFrameMenuTest, AcceleratorsAreBoundToTheirCommands) {
    const struct {
        QKeySequence keys;
        int id;
    } accelerators[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), shell::cmd::kFileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), shell::cmd::kFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), shell::cmd::kFileSave},
        {QKeySequence(Qt::Key_F6), shell::cmd::kNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), shell::cmd::kPrevPane},
        {QKeySequence(Qt::Key_F1), shell::cmd::kHelp},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), shell::cmd::kEditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), shell::cmd::kEditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), shell::cmd::kEditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), shell::cmd::kEditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), shell::cmd::kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), shell::cmd::kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), shell::cmd::kEditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), shell::cmd::kEditPaste},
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
    // Save, Save As, Export and Close wait for a recording window.
    for (int id : {shell::cmd::kFileSave, shell::cmd::kFileSaveAs, shell::cmd::kExportToExcel,
                   shell::cmd::kPrintGraph, shell::cmd::kPrintData, shell::cmd::kFileClose,
                   shell::cmd::kDownloadLogger, shell::cmd::kGraphSetting}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(frame_->commands().action(id)->isEnabled());
    }
    for (int id :
         {shell::cmd::kAppExit, shell::cmd::kConnectBle, shell::cmd::kHelp, shell::cmd::kAppAbout,
          shell::cmd::kStart, shell::cmd::kFileNew, shell::cmd::kFileOpen}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(frame_->commands().action(id)->isEnabled());
    }
    // Stop follows `recording`, which is clear at start.
    EXPECT_FALSE(frame_->commands().action(shell::cmd::kStop)->isEnabled());
}

TEST_F(MainFrameMenuTest, MainToolBarHasTheSevenButtonsInOrder) {
    QList<int> ids;
    for (QAction* action : frame_->mainToolBar()->actions()) {
        ids << shell::CommandActions::idOf(action);
        EXPECT_FALSE(action->icon().isNull());
    }
    EXPECT_EQ(ids, (QList<int>{shell::cmd::kFileOpen, shell::cmd::kFileSave,
                               shell::cmd::kExportToExcel, shell::cmd::kStart, shell::cmd::kStop,
                               shell::cmd::kPrintGraph, shell::cmd::kAppAbout}));
    EXPECT_EQ(frame_->mainToolBar()->iconSize(), QSize(30, 30));
    EXPECT_EQ(frame_->toolBarArea(frame_->mainToolBar()), Qt::TopToolBarArea);
}

// The Print submenu is as available as its entries: while both are
// disabled it does not open at all.
TEST_F(MainFrameMenuTest, ThePrintSubmenuIsDisabledWhileBothItsEntriesAre) {
    QAction* print = FindItem(frame_->menuBar(), {"&File", "&Print"});
    ASSERT_NE(print, nullptr);
    ASSERT_NE(print->menu(), nullptr);
    QAction* graph = frame_->commands().action(shell::cmd::kPrintGraph);
    QAction* data = frame_->commands().action(shell::cmd::kPrintData);
    ASSERT_FALSE(graph->isEnabled());
    ASSERT_FALSE(data->isEnabled());
    EXPECT_FALSE(print->isEnabled());

    frame_->show();
    frame_->commands().action(shell::cmd::kFileNew)->trigger();
    ASSERT_TRUE(graph->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    data->setEnabled(false);  // one entry left is enough
    EXPECT_TRUE(print->isEnabled());
    frame_->mdiArea()->closeAllSubWindows();
    EXPECT_FALSE(print->isEnabled());
}

// Composited over `background`: the icon as the tool bar shows it.
QImage OnBackground(const QPixmap& icon, const QColor& background) {
    QImage image(icon.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(icon.devicePixelRatio());
    image.fill(background);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, icon);
    return image;
}

// How far the icon's most distinct pixel stands from the background, in grey
// levels, and how coloured its most coloured pixel is.
struct IconLook {
    int contrast = 0;
    int saturation = 0;
};

IconLook LookOf(const QImage& image, const QColor& background) {
    IconLook look;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            look.contrast =
                std::max(look.contrast, std::abs(qGray(pixel.rgb()) - qGray(background.rgb())));
            look.saturation = std::max(look.saturation, pixel.hsvSaturation());
        }
    }
    return look;
}

// A disabled tool icon is grey and stands out from the tool bar no more than
// disabled text does, so that it cannot be taken for an enabled one.
TEST(ToolIconTest, ADisabledIconIsAsFaintAsDisabledText) {
    const QPalette palette = QGuiApplication::palette();
    const QColor background = palette.color(QPalette::Disabled, QPalette::Window);
    const int text_contrast =
        std::abs(qGray(palette.color(QPalette::Disabled, QPalette::WindowText).rgb()) -
                 qGray(background.rgb()));
    using shell::ToolGlyph;
    for (const ToolGlyph glyph :
         {ToolGlyph::Open, ToolGlyph::Save, ToolGlyph::Export, ToolGlyph::Start, ToolGlyph::Stop,
          ToolGlyph::PrintGraph, ToolGlyph::About, ToolGlyph::Move, ToolGlyph::Rect,
          ToolGlyph::YBig, ToolGlyph::XBig, ToolGlyph::Big, ToolGlyph::Small, ToolGlyph::Show,
          ToolGlyph::All, ToolGlyph::Fft}) {
        SCOPED_TRACE(static_cast<int>(glyph));
        const QIcon icon = shell::ToolIcon(glyph);
        for (const qreal ratio : {1.0, 2.0}) {
            const IconLook enabled =
                LookOf(OnBackground(icon.pixmap(QSize(30, 30), ratio, QIcon::Normal), background),
                       background);
            const IconLook disabled =
                LookOf(OnBackground(icon.pixmap(QSize(30, 30), ratio, QIcon::Disabled), background),
                       background);
            EXPECT_GT(enabled.contrast, text_contrast);
            EXPECT_LE(disabled.contrast, text_contrast);
            EXPECT_LE(disabled.saturation, 16);
        }
    }
}

TEST_F(MainFrameMenuTest, GraphToolBarButtonsAreDisabledAndBigSmallHidden) {
    shell::CControlDlgBar* bar = frame_->graphToolBar();
    EXPECT_EQ(frame_->toolBarArea(bar), Qt::TopToolBarArea);
    const struct {
        int id;
        const char* caption;
        bool visible;
    } tools[] = {{shell::cmd::kToolMove, "Move", true}, {shell::cmd::kToolRect, "Rect", true},
                 {shell::cmd::kToolYBig, "YBig", true}, {shell::cmd::kToolXBig, "XBig", true},
                 {shell::cmd::kToolBig, "Big", false},  {shell::cmd::kToolSmall, "Small", false},
                 {shell::cmd::kToolShow, "Show", true}, {shell::cmd::kToolAll, "All", true},
                 {shell::cmd::kToolFft, "FFT", true}};
    ASSERT_EQ(bar->actions().size(), 9);
    for (int index = 0; index < 9; ++index) {
        QAction* action = bar->actions().at(index);
        SCOPED_TRACE(tools[index].caption);
        EXPECT_EQ(shell::CommandActions::idOf(action), tools[index].id);
        EXPECT_EQ(action->text(), QString::fromLatin1(tools[index].caption));
        EXPECT_EQ(action->isVisible(), tools[index].visible);
        EXPECT_FALSE(action->isEnabled());
    }
}

TEST_F(MainFrameMenuTest, GraphToolsActOnTheActiveRecordingWindow) {
    frame_->show();
    shell::CControlDlgBar* bar = frame_->graphToolBar();
    QAction* new_recording = frame_->commands().action(shell::cmd::kFileNew);
    new_recording->trigger();
    new_recording->trigger();
    QMdiArea* area = frame_->mdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2);
    EXPECT_TRUE(bar->tool(shell::cmd::kToolMove)->isEnabled());
    EXPECT_TRUE(bar->tool(shell::cmd::kToolAll)->isEnabled());
    EXPECT_TRUE(bar->tool(shell::cmd::kToolFft)->isEnabled());
    EXPECT_TRUE(bar->tool(shell::cmd::kToolRect)->isChecked()) << "a new graph starts with Rect";

    bar->tool(shell::cmd::kToolMove)->trigger();
    EXPECT_TRUE(bar->tool(shell::cmd::kToolMove)->isChecked());
    EXPECT_FALSE(bar->tool(shell::cmd::kToolRect)->isChecked());
    EXPECT_EQ(frame_->graphCommands().activeToolMode(), graph::CGraphDlg::Move);

    // The other window keeps its own tool, and the bar shows it.
    QMdiSubWindow* second = area->currentSubWindow();
    area->activatePreviousSubWindow();
    ASSERT_NE(area->currentSubWindow(), second);
    EXPECT_EQ(frame_->graphCommands().activeToolMode(), graph::CGraphDlg::Rect);
    EXPECT_TRUE(bar->tool(shell::cmd::kToolRect)->isChecked());
    area->setActiveSubWindow(second);
    EXPECT_TRUE(bar->tool(shell::cmd::kToolMove)->isChecked());

    area->closeAllSubWindows();
    EXPECT_FALSE(bar->tool(shell::cmd::kToolMove)->isEnabled());
    EXPECT_FALSE(bar->tool(shell::cmd::kToolAll)->isEnabled());
}

TEST_F(MainFrameMenuTest, DockingPaneOnTheLeftWithItsTwoPages) {
    shell::CDockPageBar* dock = frame_->dockPageBar();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("DockPageBar"));
    EXPECT_EQ(frame_->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    ASSERT_EQ(dock->pages()->count(), 2);
    EXPECT_EQ(dock->pages()->tabText(0), QStringLiteral("Display"));
    EXPECT_EQ(dock->pages()->tabText(1), QStringLiteral("Logger List"));
    EXPECT_TRUE(dock->page(QStringLiteral("Display"))->isAncestorOf(frame_->displayPanel()));
}

TEST_F(MainFrameMenuTest, ViewItemsShowAndHideTheBars) {
    frame_->show();
    QAction* toolbar = frame_->commands().action(shell::cmd::kViewToolbar);
    ASSERT_TRUE(toolbar->isChecked());
    toolbar->trigger();
    EXPECT_FALSE(frame_->mainToolBar()->isVisible());
    toolbar->trigger();
    EXPECT_TRUE(frame_->mainToolBar()->isVisible());
    frame_->commands().action(shell::cmd::kViewStatusBar)->trigger();
    EXPECT_FALSE(frame_->statusBar()->isVisible());

    // The meter panel's pane: View hides it and brings it back after it was closed.
    QAction* panel = frame_->commands().action(shell::cmd::kViewDisplayPanel);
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
    QAction* cascade = frame_->commands().action(shell::cmd::kWindowCascade);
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
    EXPECT_TRUE(frame_->commands().action(shell::cmd::kWindowTile)->isEnabled());

    QMenu* menu = FindItem(frame_->menuBar(), {"&Window"})->menu();
    emit menu->aboutToShow();
    emit menu->aboutToShow();  // listing again does not repeat the entries
    QStringList entries;
    QAction* first = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || shell::CommandActions::idOf(action) != 0)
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

const QString kLongName = QStringLiteral(
    "measurements_of_the_power_supply_rail_under_load_after_the_long_weekend_run_with_the_"
    "new_firmware_version_2_4_7_final_really_final_and_then_some_more_words.mLog");

// The entry of a menu whose text ends with the name's extension.
QAction* EntryEndingWith(QMenu* menu, const QString& tail) {
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->text().endsWith(tail)) {
            return action;
        }
    }
    return nullptr;
}

// A long file name neither stretches the File menu (recent files) nor the
// Window menu (the window list): it is elided in the middle, so that its
// beginning and its extension stay in sight.
TEST_F(MainFrameMenuTest, ALongFileNameIsElidedInTheMiddleInTheMenus) {
    frame_->show();
    frame_->recentFiles().add(QStringLiteral("/data/") + kLongName);
    auto* recording = new QWidget;
    recording->setWindowTitle(kLongName);
    frame_->mdiArea()->addSubWindow(recording)->show();

    for (const char* title : {"&File", "&Window"}) {
        SCOPED_TRACE(title);
        QMenu* menu = FindItem(frame_->menuBar(), {QString::fromLatin1(title)})->menu();
        QAction* entry = EntryEndingWith(menu, QStringLiteral("_words.mLog"));
        ASSERT_NE(entry, nullptr);
        const QString name = entry->text().section(QLatin1Char(' '), 1);
        EXPECT_TRUE(name.startsWith(QStringLiteral("measurements_of"))) << name.toStdString();
        EXPECT_TRUE(name.contains(QChar(0x2026))) << name.toStdString();  // the ellipsis
        const QFontMetrics metrics(menu->font());
        EXPECT_LE(metrics.horizontalAdvance(name),
                  shell::kMenuNameChars * metrics.averageCharWidth());
        EXPECT_LT(menu->sizeHint().width(), metrics.horizontalAdvance(kLongName));
    }
}

// A message box that quotes a long path wraps it inside itself.
TEST_F(MainFrameMenuTest, AMessageBoxWrapsALongFileNameInsideItself) {
    frame_->show();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tip"),
                    QStringLiteral("\"/home/user/measurements/2025/%1\" cannot be opened:\n"
                                   "damaged recording file")
                        .arg(kLongName),
                    QMessageBox::Ok, frame_.get());
    box.show();
    QApplication::processEvents();
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QRect text =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
    EXPECT_LE(text.width(), label->width());
    EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
    EXPECT_TRUE(label->text().contains(QStringLiteral("cannot be opened")));
    // Ctrl+C gives the path as it is, without the invisible break chances.
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("\"/home/user/measurements/2025/%1\" cannot be opened:\n"
                             "damaged recording file")
                  .arg(kLongName));
    box.close();
}

// Break chances go into long runs only, after their separators or every
// 30 characters, and never twice.
TEST(LineBreakChancesTest, OnlyLongRunsGetThem) {
    const QString zw(QChar(0x200B));
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("a short_text.mLog stays"), QStringLiteral("a short_text.mLog stays")},
        {QStringLiteral("/home/user/a_rather_long_name.mLog"),
         QStringLiteral("/%1home/%1user/%1a_%1rather_%1long_%1name.%1mLog").arg(zw)},
        {QString(35, QLatin1Char('x')),
         QString(30, QLatin1Char('x')) + zw + QString(5, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(shell::WithLineBreakChances(c.text), c.expected);
        EXPECT_EQ(shell::WithLineBreakChances(c.expected), c.expected);
    }
}

// Window lists the "OSC" window once there is a capture to show; choosing it
// brings the window to the front of the main window.
TEST_F(MainFrameMenuTest, TheOscWindowIsListedInTheWindowMenuAndComesToTheFront) {
    frame_->show();
    QAction* osc = FindItem(frame_->menuBar(), {"&Window", "&OSC"});
    ASSERT_NE(osc, nullptr);
    EXPECT_EQ(shell::CommandActions::idOf(osc), shell::cmd::kOscWindow);
    EXPECT_FALSE(osc->isEnabled()) << "no capture yet";

    scope::testing::WaveformFrameBuilder live;
    live.set(0, 1);
    frame_->station().scope().onWaveformBlock(live.text());
    const QWidget* window = frame_->station().scope().window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(osc->isEnabled());
    frame_->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), frame_.get());
    osc->trigger();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window);
}

// Cascade gives every recording window a usable size, from a maximised
// window as after Tile, each one a caption lower than the one before.
TEST_F(MainFrameMenuTest, CascadeKeepsTheRecordingWindowsUsable) {
    frame_->resize(1600, 1000);
    frame_->show();
    QAction* file_new = frame_->commands().action(shell::cmd::kFileNew);
    file_new->trigger();
    file_new->trigger();
    QMdiArea* area = frame_->mdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2);
    area->subWindowList().front()->showMaximized();
    for (QAction* arrangement : {frame_->commands().action(shell::cmd::kWindowCascade),
                                 frame_->commands().action(shell::cmd::kWindowTile),
                                 frame_->commands().action(shell::cmd::kWindowCascade)}) {
        arrangement->trigger();
    }
    const QSize space = area->viewport()->size();
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
    for (const QMdiSubWindow* window : windows) {
        EXPECT_FALSE(window->isMaximized());
        EXPECT_GE(window->width(), space.width() / 2) << window->windowTitle().toStdString();
        EXPECT_GE(window->height(), space.height() / 2) << window->windowTitle().toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), space).contains(window->geometry()));
    }
    // The one in front is the lower one.
    EXPECT_GT(windows[1]->y(), windows[0]->y());
    EXPECT_GT(windows[1]->x(), windows[0]->x());
}

TEST(CascadeGeometryTest, StepsDownAndStartsAgainAtTheTop) {
    const QSize minimum(300, 200);
    const std::vector<QRect> two = shell::CascadeGeometry(QSize(1200, 900), 2, 25, minimum);
    EXPECT_EQ(two, (std::vector<QRect>{QRect(0, 0, 800, 600), QRect(25, 25, 800, 600)}));
    // Many windows in a small area: their minimum size, and the staircase
    // begins again before a window would leave the area.
    const std::vector<QRect> many = shell::CascadeGeometry(QSize(400, 300), 8, 25, minimum);
    for (const QRect& frame : many) {
        EXPECT_EQ(frame.size(), minimum);
        EXPECT_TRUE(QRect(0, 0, 400, 300).contains(frame)) << frame.x();
    }
    EXPECT_EQ(many[4].topLeft(), QPoint(100, 100));
    EXPECT_EQ(many[5].topLeft(), QPoint(0, 0));
    EXPECT_TRUE(shell::CascadeGeometry(QSize(400, 300), 0, 25, minimum).empty());
}

// The commands of the active recording stay usable while another window of
// the program (the logger's progress window, a dialog) has the keyboard, and
// after it has gone.
TEST_F(MainFrameMenuTest, RecordingCommandsStayWhileAnotherWindowIsActive) {
    frame_->show();
    QApplication::setActiveWindow(frame_.get());
    frame_->commands().action(shell::cmd::kFileNew)->trigger();
    // The commands that are disabled, by name.
    const auto enabled = [this] {
        QString off;
        for (int id : {shell::cmd::kFileSave, shell::cmd::kExportToExcel, shell::cmd::kPrintGraph,
                       shell::cmd::kGraphSetting}) {
            if (!frame_->commands().action(id)->isEnabled()) {
                off += frame_->commands().action(id)->text() + QLatin1Char(' ');
            }
        }
        return off;
    };
    ASSERT_EQ(enabled(), QString());
    QWidget progress(frame_.get(), Qt::Dialog);
    progress.show();
    QApplication::setActiveWindow(&progress);
    QApplication::processEvents();
    EXPECT_EQ(enabled(), QString());
    // Without a window manager nothing of the program may have the keyboard
    // once the progress window has gone: the program is inactive.
    progress.hide();
    QApplication::setActiveWindow(nullptr);
    QEvent inactive(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &inactive);
    QApplication::processEvents();
    EXPECT_EQ(enabled(), QString());
    EXPECT_TRUE(frame_->graphToolBar()->tool(shell::cmd::kToolRect)->isEnabled());
    // "Close" acts on that window too.
    frame_->commands().action(shell::cmd::kFileClose)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(frame_->mdiArea()->subWindowList().isEmpty());
}

// A small main window keeps both the docking pane and the recordings area
// usable: the recording's tabs and "Copy Graph" stay whole.
TEST_F(MainFrameMenuTest, ASmallWindowKeepsThePaneAndTheRecordingUsable) {
    frame_->resize(800, 600);
    frame_->show();
    EXPECT_LE(frame_->minimumSizeHint().width(), 800);
    frame_->commands().action(shell::cmd::kFileNew)->trigger();
    QApplication::processEvents();
    const recordings_ui::CMyZeripView* view = frame_->recordings().activeView();
    ASSERT_NE(view, nullptr);
    const QRect button = view->copyGraphButton().geometry();
    EXPECT_TRUE(view->rect().contains(button)) << button.x() << " in " << view->width();
    EXPECT_FALSE(button.intersects(view->tabs().geometry()));

    frame_->resize(400, 300);  // as small as the window manager lets it
    QApplication::processEvents();
    EXPECT_GE(frame_->mdiArea()->width(), recordings_ui::CMyZeripView::usableMinimum().width());
    EXPECT_GE(frame_->dockPageBar()->width(), frame_->displayPanel()->width());
}

// The Logger List page keeps the pane's width when a download fills it and
// when it is chosen: its columns stay whole and the list scrolls sideways to
// them, instead of the pane pushing the recordings aside.
TEST_F(MainFrameMenuTest, TheLoggerListKeepsThePaneWidthAndScrollsToItsColumns) {
    frame_->resize(1600, 1000);
    frame_->show();
    QApplication::processEvents();
    shell::CDockPageBar* pane = frame_->dockPageBar();
    const int display_width = pane->width();
    const int area_width = frame_->mdiArea()->width();
    logger_ui::CLoggerList* list = frame_->loggerList();
    for (int group = 0; group < 3; ++group) {
        list->appendRow({"DC+AC(mA)", "01-06-2025, 11 00 00", "65535", "86400", "255"});
    }
    pane->pages()->setCurrentWidget(list);
    emit frame_->station().loggerDownloads().finished();  // the end of a download shows the page
    QApplication::processEvents();
    EXPECT_EQ(pane->width(), display_width);
    EXPECT_EQ(frame_->mdiArea()->width(), area_width);
    QTableWidget& table = list->table();
    int columns = 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        columns += table.columnWidth(c);
    }
    ASSERT_GT(columns, table.viewport()->width()) << "wider than the pane";
    EXPECT_EQ(table.horizontalScrollBar()->maximum(), columns - table.viewport()->width());
    pane->pages()->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(pane->width(), display_width);
}

TEST_F(MainFrameMenuTest, HelpWithoutAManualSaysSo) {
    frame_->show();
    frame_->commands().action(shell::cmd::kHelp)->trigger();
    auto* box = frame_->findChild<QMessageBox*>(QStringLiteral("NoManualBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The test program has no manual beside it: the box names where it looked
    // (its long paths with line break chances, which take no room).
    const QString text = box->text().remove(QChar(0x200B));
    for (const QString& place : shell::ManualCandidates(QCoreApplication::applicationDirPath())) {
        EXPECT_TRUE(text.contains(place)) << text.toStdString();
    }
    box->close();
}

TEST(ManualLookupTest, BesideTheProgramFirstThenTheInstalledDataFolder) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const auto touch = [](const QString& path) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(shell::FindManual(bin), QString());

    const QString installed = prefix.filePath(QStringLiteral("share/meterdesk/manual/index.html"));
    touch(installed);
    EXPECT_EQ(shell::FindManual(bin), installed);

    const QString beside = prefix.filePath(QStringLiteral("bin/manual/index.html"));
    touch(beside);
    EXPECT_EQ(shell::FindManual(bin), beside);
}

// The link's state stays in view at the right of the status bar.
TEST_F(MainFrameMenuTest, LinkStatePaneFollowsTheLink) {
    shell::LinkStatusPane* pane = frame_->station().status();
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
