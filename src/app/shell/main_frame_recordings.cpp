#include "main_frame_recordings.h"

#include <QAction>
#include <QTimer>

#include "command_actions.h"
#include "command_ids.h"
#include "io/meter_link.h"
#include "main_frame.h"
#include "recent_file_list.h"
#include "recording_windows.h"

namespace md {

MainFrameRecordings::MainFrameRecordings(CMainFrame& frame, const QString& journal_directory)
    : QObject(&frame),
      flags_(frame.link()),
      windows_(new RecordingWindows(frame.mdiArea(), &frame, flags_, journal_directory, this)) {
    connectCommands(frame);
    frame.setRecordingHost(this);
    // Journals that a crash left behind are offered once the window is up.
    QTimer::singleShot(0, windows_, &RecordingWindows::recoverJournals);
}

void MainFrameRecordings::connectCommands(CMainFrame& frame) {
    CommandActions& c = frame.commands();
    RecordingWindows* w = windows_;
    connect(c.action(cmd::kFileNew), &QAction::triggered, w, &RecordingWindows::newRecording);
    connect(c.action(cmd::kFileOpen), &QAction::triggered, w, &RecordingWindows::open);
    connect(c.action(cmd::kFileSave), &QAction::triggered, w, &RecordingWindows::save);
    connect(c.action(cmd::kFileSaveAs), &QAction::triggered, w, &RecordingWindows::saveAs);
    connect(c.action(cmd::kExportToExcel), &QAction::triggered, w, &RecordingWindows::exportActive);
    c.action(cmd::kFileNew)->setEnabled(true);
    c.action(cmd::kFileOpen)->setEnabled(true);

    // Save, Save As and Export act on the active recording.
    connect(w, &RecordingWindows::activeRecordingChanged, &frame, [&c](bool active) {
        for (int id : {cmd::kFileSave, cmd::kFileSaveAs, cmd::kExportToExcel}) {
            c.action(id)->setEnabled(active);
        }
    });
    // `recording` also changes inside a reading (a function change restarts,
    // the point limit stops, a saved reading stops) and when a live window closes.
    connect(w, &RecordingWindows::recordingChanged, &frame, &CMainFrame::updateRecordingCommands);
    connect(w, &RecordingWindows::fileUsed, &frame.recentFiles(), &RecentFileList::add);
}

bool MainFrameRecordings::openLiveRecording() {
    return windows_->start();
}

bool MainFrameRecordings::stopLiveRecordings() {
    return windows_->stop();
}

void MainFrameRecordings::onReading(const ReadingEvent& event) {
    windows_->onReading(event);
}

void MainFrameRecordings::openRecording(const QString& path) {
    windows_->openPath(path);
}

bool MainFrameRecordings::prepareToQuit() {
    return windows_->prepareToQuit();
}

}  // namespace md
