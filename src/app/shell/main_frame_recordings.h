#pragma once

#include <QObject>

#include "io/meter_link_flags.h"
#include "recording_host.h"

namespace md {

class CMainFrame;
class RecordingWindows;

// Joins the recording windows to the main frame: the recordings model sees the
// link's `receiving` and `recording` flags, and the frame's Start, Stop and
// file opening reach the windows.
class MainFrameRecordings : public QObject, public RecordingHost {
    Q_OBJECT
  public:
    // Journals of unsaved recordings are kept in `journal_directory`.
    explicit MainFrameRecordings(CMainFrame& frame, const QString& journal_directory);

    RecordingWindows& windows() const { return *windows_; }

    bool openLiveRecording() override;
    bool stopLiveRecordings() override;
    void onReading(const ReadingEvent& event) override;
    void openRecording(const QString& path) override;
    bool prepareToQuit() override;

  private:
    void connectCommands(CMainFrame& frame);

    io::MeterLinkFlags flags_;
    RecordingWindows* windows_;
};

}  // namespace md
