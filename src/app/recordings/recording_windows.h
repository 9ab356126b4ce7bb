// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "core/recordings/journal_files.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/meter_recorder.h"
#include "core/recordings/recording_set.h"

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace md::protocol {
struct ReadingEvent;
}  // namespace md::protocol

namespace md::recordings_ui {

class CChildFrame;
class CMyZeripView;
class RecordingDialogs;

// The recording windows of the main frame: turns what the meter's recordings
// report into child windows of the MDI area, and runs the recording commands
// (Start, Stop, New, Save, Save As, Open, Close, Export To Excel). Printing
// and the graph commands are objects of their own over it
// (RecordingPrintCommands, RecordingGraphCommands).
// Every unsaved recording that receives readings is journaled, so that a
// crash loses nothing but the last point; recoverJournals() offers what a
// crash left behind.
class RecordingWindows : public QObject, private recordings::RecordingsObserver {
    Q_OBJECT
  public:
    // Mirrors the recordings of `recorder` (the meter's, which outlives this
    // object) into windows; dialogs are shown over `dialog_parent`; journals
    // left by a crash are looked for in `journal_directory`.
    RecordingWindows(QMdiArea* area, QWidget* dialog_parent, recordings::MeterRecorder& recorder,
                     const QString& journal_directory, QObject* parent = nullptr);
    ~RecordingWindows() override;

    // Replaces the file dialogs and message boxes (tests answer them directly).
    void setDialogs(std::unique_ptr<RecordingDialogs> dialogs);
    RecordingDialogs& dialogs() const { return *dialogs_; }
    // Whether closing asks about points never saved; an unattended run
    // never asks, and its journals stay for the next start to offer.
    void setAskBeforeClosing(bool ask) { ask_before_closing_ = ask; }

    recordings::RecordingSet& recordings() { return set_; }
    // `active_view`: the view of the recording window activated last, or null.
    CMyZeripView* activeView() const;
    CChildFrame* frameOf(recordings::RecordingId id) const;
    // The recording of the active window, or null.
    recordings::Recording* activeRecording();
    // The file a recording was opened from or saved to; empty when none.
    QString pathOf(recordings::RecordingId id) const { return paths_.value(id); }

  public slots:
    // Real Time Start: a new live recording window while data arrives. True
    // when a window opened.
    bool start();
    // Real Time Stop: live recordings stop receiving. True when one was live.
    bool stop();
    // Ctrl+N: a new empty live recording window (`recording` unchanged).
    void newRecording();
    // Save the active recording: to its file, or through Save As when it has
    // none or its file is read-only. True when written.
    bool save();
    bool saveAs();
    // File/Open: the open dialog, then openPath() (a ".osc" capture is
    // handed on through captureFileChosen()).
    void open();
    // Opens a ".mLog" file in a new window (never live). A damaged file shows
    // a message and opens nothing; a file already open is brought to the front.
    bool openPath(const QString& path);
    // The same without the message: why the file cannot be opened, empty
    // when it is open.
    QString showPath(const QString& path);
    void closeActive();
    // Export To Excel of the active recording; nothing without points.
    bool exportActive();
    // A logger group: the records of `source` whose `index` is `selector`
    // go to the logger recording (a new "DataLogger" window when there is none).
    void loadPoints(const std::vector<md::recordings::CObData>& source, int selector);
    // A decoded reading from the link: live readings go to the live
    // recordings while `recording` is set, saved ones to the statistics recording.
    void onReading(const md::protocol::ReadingEvent& event);
    // The link announced `recording` (after a Start, a Stop, a saved reading
    // or a logger group) and the recorder applied its rules: recordingChanged()
    // follows when it differs.
    void onRecordingState(const md::protocol::RecordingStateEvent& state);
    // A journal of the recorder's fell behind or could not be made: the
    // user is told after the command or reading under way, once.
    void onJournalNotice(const md::recordings::JournalNotice& notice);
    void recordingAnnounced(bool recording);
    // Offers the recordings of journals that a crash left behind and reopens
    // them; returns how many were reopened.
    int recoverJournals();
    // The program is about to end: recordings with points never saved are
    // saved or discarded as the user answers. False when the user cancels
    // (or a save fails); the windows then stay as they are.
    bool prepareToQuit();

  signals:
    // `recording` changed: Start is enabled while it is clear, Stop while it is set.
    void recordingChanged(bool recording);
    // A recording window is active (Save, Save As, Export, Close apply to it) or none is.
    void activeRecordingChanged(bool active);
    // A file was opened or saved: it belongs at the top of the recent-file list.
    void fileUsed(const QString& path);
    // The active recording was exported to `path`.
    void exported(const QString& path);
    // File/Open chose an oscilloscope capture (".osc"), not a recording.
    void captureFileChosen(const QString& path);
    // The live recording `full` reached its point limit and goes on in `next`.
    void recordingContinued(const QString& full, const QString& next);

  private:
    // RecordingsObserver: what the model tells the windows.
    void onRecordingOpened(const recordings::Recording& recording) override;
    void onRecordingClosed(recordings::RecordingId id) override;
    void onTitleChanged(const recordings::Recording& recording) override;
    void onRowAdded(const recordings::Recording& recording,
                    const recordings::DataRow& row) override;
    void onRowsReset(const recordings::Recording& recording) override;
    void onSummaryChanged(const recordings::Recording& recording) override;
    void onYRangeSet(const recordings::Recording& recording, recordings::YRange range) override;
    void onGraphReset(const recordings::Recording& recording) override;
    void onPointAppended(const recordings::Recording& recording) override;
    void onGraphRepaint(const recordings::Recording& recording) override;
    void onActivate(const recordings::Recording& recording) override;
    void onContinued(const recordings::Recording& full, const recordings::Recording& next) override;

    CMyZeripView* viewOf(recordings::RecordingId id) const;
    void releaseInactivePictures();
    // The FFT tool chose the points `first` .. `last` of a recording's graph.
    void analyseSpectrum(recordings::RecordingId id, qint64 first, qint64 last);
    // A recording window asks before it closes with points never saved.
    bool confirmClose(recordings::RecordingId id);
    void windowClosing(recordings::RecordingId id);
    bool saveRecording(recordings::Recording& recording);
    bool saveRecordingAs(recordings::Recording& recording);
    bool writeRecording(recordings::Recording& recording, const QString& path);
    void reopenJournal(const std::filesystem::path& journal);
    // After every command and reading: a journal failure is told, once.
    void settle();

    QMdiArea* area_;
    std::unique_ptr<RecordingDialogs> dialogs_;
    std::filesystem::path journal_directory_;
    // The meter's recordings and their rules, shared with meterdesk-cli record;
    // this object mirrors them into windows.
    recordings::MeterRecorder& recorder_;
    recordings::RecordingSet& set_;        // the recorder's
    recordings::JournalKeeper& journals_;  // the recorder's
    // The first journal failure waits for settle() to tell the user, once.
    std::optional<std::string> journal_error_;
    bool journal_error_shown_ = false;
    // Guarded: the MDI area may delete its windows before this object goes.
    QHash<recordings::RecordingId, QPointer<CChildFrame>> frames_;
    QHash<recordings::RecordingId, QString> paths_;
    bool announced_recording_ = false;
    bool ask_before_closing_ = true;
    bool quitting_ = false;          // the user has answered for every window
    bool applying_reading_ = false;  // inside onReading()
    bool opening_behind_ = false;    // a window opens behind another kind's
};

}  // namespace md::recordings_ui
