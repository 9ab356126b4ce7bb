// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <vector>

#include "core/protocol/meter_events.h"

class QMdiArea;
class QMessageBox;
class QSettings;
class QToolBar;

namespace md::display {
class CLeftDlg;
}  // namespace md::display

namespace md::io {
class MeterLink;
}  // namespace md::io

namespace md::link_ui {
class CBleScan;
}  // namespace md::link_ui

namespace md::recordings_ui {
class RecordingGraphCommands;
class RecordingPrintCommands;
class RecordingWindows;
}  // namespace md::recordings_ui

namespace md::run_ui {
class RunWindows;
}  // namespace md::run_ui

namespace md::logger_ui {
class CLoggerList;
}  // namespace md::logger_ui

namespace md::scope_ui {
class COSCList;
}  // namespace md::scope_ui

namespace md::shell {
class CControlDlgBar;
class CDockPageBar;
class CommandActions;
class MeterStation;
class RecentFileList;

// The multiple-document main window: menus and tool bars, the docking pane
// with the meter panel, the graph tool bar, the recordings' area, the timers,
// and its meters (one station each, one for now) whose results it hands on
// to the windows.
class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // The frame's meter station takes `link` over (the frame closes it
    // before its windows close); `app_settings` keeps the recent-file list;
    // journals of unsaved recordings are kept in `journal_directory`.
    CMainFrame(io::MeterLink* link, QSettings& app_settings, const QString& journal_directory,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    static constexpr int kNoMeterDelayMs = 500;  // timer 1
    static constexpr int kStatusMessageMs = 15000;

    CommandActions& commands() const { return *commands_; }
    QMdiArea* mdiArea() const { return mdi_; }
    CDockPageBar* dockPageBar() const { return dock_; }
    CControlDlgBar* graphToolBar() const { return graph_bar_; }
    QToolBar* mainToolBar() const { return tool_bar_; }
    RecentFileList& recentFiles() const { return *recent_files_; }
    // The meter the frame shows.
    MeterStation& station() const { return *stations_.front(); }
    display::CLeftDlg* displayPanel() const { return panel_; }
    link_ui::CBleScan* scanDialog() const { return scan_dialog_; }
    recordings_ui::RecordingWindows& recordings() const { return *recordings_; }
    recordings_ui::RecordingGraphCommands& graphCommands() const { return *graph_commands_; }
    run_ui::RunWindows& runs() const { return *runs_; }
    scope_ui::COSCList* memoryPanel() const { return memory_panel_; }
    logger_ui::CLoggerList* loggerList() const { return logger_list_; }

    // Start and Stop follow the link's `recording` flag; the one place that
    // enables them, called whenever the flag may have changed.
    void updateRecordingCommands();

  public slots:
    // "ConnectBle": the "Scan Device" dialog, with an empty device list.
    void showScanDialog();
    void onStart();
    void onStop();

    // Opens a ".mLog" recording (or a ".osc" capture) from the desktop,
    // --open, or a recent-file entry, and brings the frame to the front.
    void openRecording(const QString& path);
    // Opens the files another start of the program handed over: all that
    // can be opened, and one message for those that cannot.
    void openRecordings(const QStringList& paths);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createDocking();
    void connectCommands();
    void showAbout();
    void showHelp();
    void onSubWindowActivated();
    // The recording windows' commands, in main_frame_recordings.cpp.
    void connectRecordings();

    // The meter's side, in main_frame_link.cpp.
    void connectStation(MeterStation& station);
    // A box with an OK button that never blocks; `caption` empty: the
    // program's title.
    void onMessage(const QString& text, const QString& caption = QString());
    // The logger download's command (main_frame_logger.cpp).
    void connectLogger(MeterStation& station);
    void updateLoggerCommand();
    // Where a live capture places the "OSC" window: right of the docking
    // pane, 130 pixels down, over the rest of the main window.
    QRect scopeWindowPlacement() const;

    QSettings& app_settings_;
    CommandActions* commands_;
    QMdiArea* mdi_;
    QToolBar* tool_bar_ = nullptr;
    CDockPageBar* dock_ = nullptr;
    CControlDlgBar* graph_bar_ = nullptr;
    RecentFileList* recent_files_ = nullptr;
    display::CLeftDlg* panel_ = nullptr;
    link_ui::CBleScan* scan_dialog_ = nullptr;
    std::vector<MeterStation*> stations_;  // children of the frame
    QPointer<QMessageBox> message_box_;
    QString message_text_;  // the message that box shows
    recordings_ui::RecordingWindows* recordings_ = nullptr;
    recordings_ui::RecordingPrintCommands* print_commands_ = nullptr;
    recordings_ui::RecordingGraphCommands* graph_commands_ = nullptr;
    run_ui::RunWindows* runs_ = nullptr;
    scope_ui::COSCList* memory_panel_ = nullptr;
    logger_ui::CLoggerList* logger_list_ = nullptr;
    QTimer no_meter_timer_;  // timer 1
};

}  // namespace md::shell
