// SPDX-License-Identifier: GPL-3.0-or-later
// The recording windows' side of the main frame: the file commands, the
// enabling of Save, Save As and Export, the recent-file list and the offer of
// journals a crash left behind.
#include <QAction>
#include <QDir>
#include <QStatusBar>
#include <QTimer>

#include "app/recordings/recording_graph_commands.h"
#include "app/recordings/recording_print_commands.h"
#include "app/recordings/recording_windows.h"
#include "app/run/run_windows.h"
#include "app/scope/scope_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/control_dlg_bar.h"
#include "app/shell/main_frame.h"
#include "app/shell/meter_station.h"
#include "app/shell/recent_file_list.h"

namespace md::shell {

void CMainFrame::connectRecordings() {
    using recordings_ui::RecordingWindows;
    CommandActions& c = *commands_;
    RecordingWindows* w = recordings_;
    connect(c.action(cmd::kFileNew), &QAction::triggered, w, &RecordingWindows::newRecording);
    connect(c.action(cmd::kFileOpen), &QAction::triggered, w, &RecordingWindows::open);
    connect(c.action(cmd::kFileSave), &QAction::triggered, w, &RecordingWindows::save);
    connect(c.action(cmd::kFileSaveAs), &QAction::triggered, w, &RecordingWindows::saveAs);
    // Export writes the active run window's run when one is active.
    connect(c.action(cmd::kExportToExcel), &QAction::triggered, w, [this, w] {
        if (runs_->activeView() != nullptr) {
            runs_->exportActive();
        } else {
            w->exportActive();
        }
    });
    connect(c.action(cmd::kWholeRun), &QAction::triggered, runs_, &run_ui::RunWindows::showLiveRun);
    connect(c.action(cmd::kOpenAsOneRun), &QAction::triggered, runs_,
            &run_ui::RunWindows::openAsOneRun);
    connect(runs_, &run_ui::RunWindows::activeRunChanged, this, [&c](bool active, bool has_points) {
        if (active) {
            c.action(cmd::kExportToExcel)->setEnabled(has_points);
        }
    });
    // Every export says where it wrote.
    const auto exported = [this](const QString& path) {
        statusBar()->showMessage(
            QStringLiteral("Exported to %1").arg(QDir::toNativeSeparators(path)), kStatusMessageMs);
    };
    connect(runs_, &run_ui::RunWindows::exported, this, exported);
    connect(w, &RecordingWindows::exported, this, exported);
    connect(&station().scope(), &scope_ui::ScopeWindows::exported, this, exported);
    using recordings_ui::RecordingGraphCommands;
    using recordings_ui::RecordingPrintCommands;
    print_commands_ = new RecordingPrintCommands(*w, this);
    graph_commands_ = new RecordingGraphCommands(*w, this);
    connect(c.action(cmd::kPrintGraph), &QAction::triggered, print_commands_,
            &RecordingPrintCommands::printGraph);
    connect(c.action(cmd::kPrintData), &QAction::triggered, print_commands_,
            &RecordingPrintCommands::printData);
    connect(c.action(cmd::kGraphSetting), &QAction::triggered, graph_commands_,
            &RecordingGraphCommands::graphSettings);
    c.action(cmd::kFileNew)->setEnabled(true);
    c.action(cmd::kFileOpen)->setEnabled(true);

    // The graph tools act on the active recording window's graph.
    connect(graph_bar_, &CControlDlgBar::toolChosen, graph_commands_,
            &RecordingGraphCommands::selectTool);
    connect(graph_bar_, &CControlDlgBar::showAllChosen, graph_commands_,
            &RecordingGraphCommands::showAll);

    // Save, Save As, Export, Print, the graph settings and the graph tools act
    // on the active recording; the tool bar shows the tool of its graph.
    connect(w, &RecordingWindows::activeRecordingChanged, this, [this, &c](bool active) {
        for (int id : {cmd::kFileSave, cmd::kFileSaveAs, cmd::kExportToExcel, cmd::kPrintGraph,
                       cmd::kPrintData, cmd::kGraphSetting}) {
            c.action(id)->setEnabled(active);
        }
        graph_bar_->setToolsEnabled(active);
        graph_bar_->showCurrentTool(graph_commands_->activeToolMode());
    });
    // `recording` also changes inside a reading (a function change restarts,
    // a saved reading stops) and when a live window closes.
    connect(w, &RecordingWindows::recordingChanged, this, &CMainFrame::updateRecordingCommands);
    connect(w, &RecordingWindows::fileUsed, recent_files_, &RecentFileList::add);
    connect(w, &RecordingWindows::recordingContinued, this,
            [this](const QString& full, const QString& next) {
                statusBar()->showMessage(
                    QStringLiteral("\"%1\" is full (%2 points): recording continues in \"%3\".")
                        .arg(full)
                        .arg(recordings::RecordingSet::kMaxLivePoints)
                        .arg(next),
                    kStatusMessageMs);
            });
    connect(w, &RecordingWindows::captureFileChosen, this, &CMainFrame::openRecording);
    // Journals that a crash left behind are offered once the window is up.
    QTimer::singleShot(0, w, &RecordingWindows::recoverJournals);
}

}  // namespace md::shell
