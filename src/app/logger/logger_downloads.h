// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

#include "app/logger/wait_dlg.h"
#include "core/events/engine_event.h"
#include "core/logger/logger_frames.h"
#include "core/recordings/ob_data.h"

namespace md::recordings_ui {
class RecordingDialogs;
}  // namespace md::recordings_ui

namespace md::logger_ui {

class CLoggerList;

// The desktop side of the logger download: fills the "Logger List" pane from
// the download's events, keeps the downloaded groups (their directory entries
// and every record), runs the progress window and its Cancel, tells how a
// download ended, and saves groups as ".mLog" recordings from the pane's
// context menu.
class LoggerDownloads : public QObject {
    Q_OBJECT
  public:
    // The progress window opens over `window`; the save commands ask through
    // `dialogs` (looked up on every use: tests replace the dialogs).
    LoggerDownloads(CLoggerList& list, QWidget* window,
                    std::function<recordings_ui::RecordingDialogs&()> dialogs,
                    QObject* parent = nullptr);
    ~LoggerDownloads() override;

    // The logger's events from the link; any other event is ignored.
    void onEvent(const events::EngineEvent& event);
    // The link watchdog found no data: the progress window closes.
    void onLinkLost();

    // From the download command until the download has ended.
    bool running() const { return running_; }
    // The progress window, created by the first progress step; null before.
    CWaitDlg* waitDialog() const { return wait_dialog_; }
    // Every record of the groups downloaded, `index` = the group's address.
    const std::vector<recordings::CObData>& records() const { return records_; }

    // Cancel of the progress window, also for Escape pressed in the main
    // window while a download runs; nothing when none runs.
    void requestCancel();

    // The pane's context menu.
    void saveGroup(int record_address);
    void saveAllGroups();

  signals:
    // A group to show as the logger recording: the records of `source` whose
    // `index` is `selector`.
    void loadPoints(const std::vector<md::recordings::CObData>& source, int selector);
    void cancelRequested();
    void runningChanged(bool running);
    // A box the user must see (non-blocking) and a status bar line.
    void message(const QString& text, const QString& caption);
    void status(const QString& text);
    // The download is over: the "Logger List" page belongs in front.
    void finished();

  private:
    void start();
    void onDirectory(const logger::LoggerDirectoryEvent& event);
    void onProgress(const protocol::LoggerProgress& progress);
    void onGroup(const logger::LoggerGroupEvent& event);
    void onDone();
    void onStopped(const logger::LoggerStoppedEvent& event);
    void end();
    void showWaitDialog();
    void closeWaitDialog();
    const logger::LoggerListData* fetchedEntry(int record_address) const;
    // Saves one group; false (with the error shown) when it failed.
    bool writeGroup(const logger::LoggerListData& entry, const QString& path);

    CLoggerList& list_;
    QWidget* window_;
    std::function<recordings_ui::RecordingDialogs&()> dialogs_;
    QPointer<CWaitDlg> wait_dialog_;
    bool running_ = false;
    bool cancel_asked_ = false;  // by Escape before the progress window showed
    std::vector<logger::LoggerListData> directory_;
    std::vector<logger::LoggerListData> fetched_;  // in the order they arrived
    std::vector<recordings::CObData> records_;
};

// "3 (HZ, 01-06-2025, 10 00 00)": a group as the messages name it.
QString GroupText(const logger::LoggerListData& entry);

}  // namespace md::logger_ui
