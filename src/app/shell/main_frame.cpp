// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/display/left_dlg.h"
#include "app/link/ble_scan.h"
#include "app/logger/logger_list.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "app/run/run_windows.h"
#include "app/scope/osc_list.h"
#include "app/scope/scope_windows.h"
#include "app/shell/about_dialog.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/control_dlg_bar.h"
#include "app/shell/dock_page_bar.h"
#include "app/shell/help_file.h"
#include "app/shell/long_names.h"
#include "app/shell/main_menu.h"
#include "app/shell/meter_station.h"
#include "app/shell/recent_file_list.h"
#include "app/shell/status_panes.h"
#include "app/shell/tool_icons.h"
#include "io/meter_link.h"

namespace md::shell {
namespace {
const QString kAppTitle = QStringLiteral("Holvak Multimeter Software");
}

CMainFrame::CMainFrame(io::MeterLink* link, QSettings& app_settings,
                       const QString& journal_directory, QWidget* parent)
    : QMainWindow(parent),
      app_settings_(app_settings),
      commands_(new CommandActions(this)),
      mdi_(new QMdiArea(this)) {
    // Every message box of the program wraps a long file name inside itself.
    qApp->installEventFilter(new MessageBoxWrapping(this));
    setWindowTitle(kAppTitle);
    setWindowIcon(ToolIcon(ToolGlyph::AppIcon));
    setObjectName(QStringLiteral("MainFrame"));

    BuildMainMenu(*menuBar(), *commands_, *mdi_);
    tool_bar_ = BuildMainToolBar(*commands_, this);
    addToolBar(Qt::TopToolBarArea, tool_bar_);
    createDocking();
    auto* station = new MeterStation(
        link, journal_directory,
        MeterStation::Views{
            *panel_, *memory_panel_, *logger_list_, *this,
            [this] { return scopeWindowPlacement(); },
            [this]() -> recordings_ui::RecordingDialogs& { return recordings_->dialogs(); }},
        this);
    stations_.push_back(station);
    BuildStatusBar(*this, station->status());

    mdi_->setObjectName(QStringLiteral("MdiArea"));
    // The recordings keep room for a usable view beside the docking pane,
    // whatever size the user gives the window.
    mdi_->setMinimumSize(recordings_ui::CMyZeripView::usableMinimum() + QSize(8, 8));
    setCentralWidget(mdi_);

    recent_files_ = new RecentFileList(*commands_, app_settings, this);
    connect(recent_files_, &RecentFileList::openRequested, this, &CMainFrame::openRecording);
    scan_dialog_ = new link_ui::CBleScan(station->link(), app_settings_, this);
    recordings_ = new recordings_ui::RecordingWindows(mdi_, this, station->recorder(),
                                                      journal_directory, this);
    runs_ = new run_ui::RunWindows(mdi_, this, recordings_->recordings(), this);
    // Window > "OSC" brings the oscilloscope window back from behind the main
    // window, once there is one or a capture to show in it.
    QAction* osc = commands_->action(cmd::kOscWindow);
    scope_ui::ScopeWindows* scope = &station->scope();
    connect(osc, &QAction::triggered, scope, &scope_ui::ScopeWindows::bringToFront);
    connect(scope, &scope_ui::ScopeWindows::availabilityChanged, osc,
            [scope, osc] { osc->setEnabled(scope->canShow()); });
    connectCommands();
    connectRecordings();
    connectLogger(*station);
    connectStation(*station);

    // Timer 1: shortly after start the panel shows that no meter is connected.
    no_meter_timer_.setSingleShot(true);
    no_meter_timer_.setInterval(kNoMeterDelayMs);
    connect(&no_meter_timer_, &QTimer::timeout, panel_, &display::CLeftDlg::setNoMeterState);
    no_meter_timer_.start();
}

// What shows a meter's recordings goes before the station that holds them:
// the windows, then the run and recording windows' bookkeeping (which leaves
// the recordings' observers), then, as children, the stations.
CMainFrame::~CMainFrame() {
    delete mdi_;
    delete runs_;
    delete recordings_;
}

void CMainFrame::createDocking() {
    dock_ = new CDockPageBar(this);
    addDockWidget(Qt::LeftDockWidgetArea, dock_);

    // The panel has a fixed size; on a screen too small for it the page scrolls.
    panel_ = new display::CLeftDlg;
    auto* panel_scroller = new QScrollArea;
    panel_scroller->setObjectName(QStringLiteral("DisplayScroller"));
    panel_scroller->setWidget(panel_);
    panel_scroller->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panel_scroller->setFrameShape(QFrame::NoFrame);
    dock_->addPage(panel_scroller, QStringLiteral("Display"));
    logger_list_ = new logger_ui::CLoggerList;
    dock_->addPage(logger_list_, QStringLiteral("Logger List"));
    const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    dock_->widget()->setMinimumWidth(panel_->minimumWidth() + scroll_bar + 4);

    // The waveform memory panel covers the LCD in oscilloscope mode.
    memory_panel_ = new scope_ui::COSCList(panel_->waveformMemoryArea());
    auto* memory_layout = new QVBoxLayout(panel_->waveformMemoryArea());
    memory_layout->setContentsMargins(0, 0, 0, 0);
    memory_layout->addWidget(memory_panel_);

    graph_bar_ = new CControlDlgBar(this);
    addToolBar(Qt::TopToolBarArea, graph_bar_);
}

void CMainFrame::connectCommands() {
    CommandActions& c = *commands_;
    connect(c.action(cmd::kAppExit), &QAction::triggered, this, &QWidget::close);
    connect(c.action(cmd::kAppAbout), &QAction::triggered, this, &CMainFrame::showAbout);
    connect(c.action(cmd::kHelp), &QAction::triggered, this, &CMainFrame::showHelp);
    connect(c.action(cmd::kConnectBle), &QAction::triggered, this, &CMainFrame::showScanDialog);
    connect(c.action(cmd::kStart), &QAction::triggered, this, &CMainFrame::onStart);
    connect(c.action(cmd::kStop), &QAction::triggered, this, &CMainFrame::onStop);

    QAction* toolbar = c.action(cmd::kViewToolbar);
    toolbar->setChecked(true);
    connect(toolbar, &QAction::toggled, tool_bar_, &QToolBar::setVisible);
    connect(tool_bar_, &QToolBar::visibilityChanged, toolbar, &QAction::setChecked);
    QAction* status_bar_action = c.action(cmd::kViewStatusBar);
    status_bar_action->setChecked(true);
    connect(status_bar_action, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
    // Closing the pane is not a trap: View brings it back.
    QAction* panel = c.action(cmd::kViewDisplayPanel);
    panel->setChecked(true);
    connect(panel, &QAction::toggled, dock_, &QWidget::setVisible);
    connect(dock_->toggleViewAction(), &QAction::toggled, panel, &QAction::setChecked);

    // "Close" closes the area's current window (a recording or a run), which
    // stays current while the program is in the background; there is none
    // before the first window opens.
    QAction* close_action = c.action(cmd::kFileClose);
    connect(close_action, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* window = mdi_->currentSubWindow()) {
            window->close();
        }
    });
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::onSubWindowActivated);
}

void CMainFrame::onSubWindowActivated() {
    // The current window stays current while the program is in the
    // background, so "Close" does not flicker with the focus. (A maximised
    // recording window adds its title to the frame's by itself.)
    commands_->action(cmd::kFileClose)->setEnabled(mdi_->currentSubWindow() != nullptr);
}

void CMainFrame::showHelp() {
    const QString program_directory = QCoreApplication::applicationDirPath();
    const QString manual = FindManual(program_directory);
    QString problem;
    if (manual.isEmpty()) {
        problem = QStringLiteral(
                      "The manual is not installed with this copy of the program. "
                      "It was looked for at:\n%1")
                      .arg(ManualCandidates(program_directory).join(QLatin1Char('\n')));
    } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        problem = QStringLiteral(
                      "The manual is at %1, but this desktop has no program set up "
                      "to show web pages. Open that file with a web browser.")
                      .arg(manual);
    }
    if (problem.isEmpty()) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Help"), problem,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("NoManualBox"));
    box->open();
}

void CMainFrame::showAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::openRecording(const QString& path) {
    openRecordings({path});
}

void CMainFrame::openRecordings(const QStringList& paths) {
    raise();
    activateWindow();
    QStringList errors;
    for (const QString& path : paths) {
        // A saved capture goes to the oscilloscope window.
        const QString error = path.endsWith(QStringLiteral(".osc"), Qt::CaseInsensitive)
                                  ? station().scope().showFile(path)
                                  : recordings_->showPath(path);
        if (!error.isEmpty()) {
            errors << error;
        }
    }
    if (errors.isEmpty()) {
        return;
    }
    // One box, however many files failed; a screenful of reasons at most.
    constexpr qsizetype kMostReasonsShown = 8;
    const qsizetype more = errors.size() - kMostReasonsShown;
    if (more > 0) {
        errors.resize(kMostReasonsShown);
        errors << QStringLiteral("%1 more files cannot be opened.").arg(more);
    }
    recordings_->dialogs().showError(errors.join(QStringLiteral("\n\n")));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Points never saved are saved or given up first; the user may still
    // change their mind, and then the link goes on as before.
    if (!recordings_->prepareToQuit()) {
        event->ignore();
        return;
    }
    // The port first (its reader ends), then the link thread, then the windows.
    for (MeterStation* station : stations_) {
        station->close();
    }
    mdi_->closeAllSubWindows();
    event->accept();
}

}  // namespace md::shell
