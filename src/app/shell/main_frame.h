#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "events/engine_event.h"

class QMdiArea;
class QMessageBox;
class QSettings;
class QToolBar;

namespace md {
namespace io {
class MeterLink;
}

class CBleScan;
class CControlDlgBar;
class CLeftDlg;
class CDockPageBar;
class CommandActions;
class LinkStatusPane;
class RecentFileList;
class RecordingHost;

// The multiple-document main window: menus and tool bars, the docking pane
// with the meter panel, the graph tool bar, the recordings' area, the timers
// and the hand-over of the link's results to the windows.
class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // The frame takes `link` over (it closes it before its windows close);
    // `app_settings` keeps the recent-file list.
    CMainFrame(io::MeterLink* link, QSettings& app_settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    static constexpr int kNoMeterDelayMs = 500;  // timer 1
    static constexpr int kStatusMessageMs = 15000;

    CommandActions& commands() const { return *commands_; }
    QMdiArea* mdiArea() const { return mdi_; }
    CDockPageBar* dockPageBar() const { return dock_; }
    CControlDlgBar* graphToolBar() const { return graph_bar_; }
    QToolBar* mainToolBar() const { return tool_bar_; }
    RecentFileList& recentFiles() const { return *recent_files_; }
    io::MeterLink& link() const { return *link_; }
    CLeftDlg* displayPanel() const { return panel_; }
    CBleScan* scanDialog() const { return scan_dialog_; }
    LinkStatusPane* linkStatus() const { return link_status_; }

    // The download progress dialog while it is open; no-signal handling closes it.
    void setProgressDialog(QWidget* dialog) { progress_dialog_ = dialog; }

    // Start and Stop follow the link's `recording` flag; the one place that
    // enables them, called whenever the flag may have changed.
    void updateRecordingCommands();

    // The recording windows' side of Start, Stop and opening files.
    void setRecordingHost(RecordingHost* host);

  public slots:
    // "ConnectBle": the "Scan Device" dialog, with an empty device list.
    void showScanDialog();
    void onStart();
    void onStop();

    // Opens a ".mLog" recording from the desktop, --open, or a recent-file
    // entry. Paths that arrive before the recording windows exist are kept
    // and opened, in order, once they do.
    void openRecording(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createDocking();
    void connectCommands();
    void showAbout();
    void showHelp();
    void onSubWindowActivated();

    // The link's side, in main_frame_link.cpp.
    void connectLink();
    void onEngineEvent(const EngineEvent& event);
    void onReading(const ReadingEvent& event);
    void onMessage(const QString& text);
    void onLinkLost();
    void onNoSignalFirstTime();

    io::MeterLink* link_;
    CommandActions* commands_;
    QMdiArea* mdi_;
    QToolBar* tool_bar_ = nullptr;
    CDockPageBar* dock_ = nullptr;
    CControlDlgBar* graph_bar_ = nullptr;
    RecentFileList* recent_files_ = nullptr;
    CLeftDlg* panel_ = nullptr;
    CBleScan* scan_dialog_ = nullptr;
    LinkStatusPane* link_status_ = nullptr;
    QPointer<QWidget> progress_dialog_;
    QPointer<QMessageBox> message_box_;
    RecordingHost* recording_host_ = nullptr;
    QStringList pending_open_paths_;
    QTimer no_meter_timer_;  // timer 1
};

}  // namespace md
