#pragma once

#include <QObject>

#include "recording_host.h"
#include "recordings/recording_set.h"

namespace md {
namespace io {
class MeterLink;
}

class CMainFrame;
class RecordingWindows;

// Joins the recording windows to the main frame: the recordings model sees the
// link's `receiving` and `recording` flags, and the frame's Start, Stop and
// file opening reach the windows.
class MainFrameRecordings : public QObject, public MainFrameFlags, public RecordingHost {
    Q_OBJECT
  public:
    // Journals of unsaved recordings are kept in `journal_directory`.
    explicit MainFrameRecordings(CMainFrame& frame, const QString& journal_directory);

    RecordingWindows& windows() const { return *windows_; }

    bool receiving() const override;
    bool recording() const override;
    void setRecording(bool on) override;

    bool openLiveRecording() override;
    bool stopLiveRecordings() override;
    void onReading(const ReadingEvent& event) override;
    void openRecording(const QString& path) override;
    bool prepareToQuit() override;

  private:
    void connectCommands(CMainFrame& frame);

    io::MeterLink& link_;
    RecordingWindows* windows_;
};

}  // namespace md
