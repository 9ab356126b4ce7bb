#pragma once

class QString;

namespace md {

struct ReadingEvent;

// What the main frame asks of the recording windows. The recordings part of
// the program implements it and hands it to CMainFrame::setRecordingHost;
// until then Start, Stop and opening files have nothing to act on.
class RecordingHost {
  public:
    virtual ~RecordingHost() = default;
    // Start: opens a new recording window whose view receives live readings.
    // False when no window could be opened.
    virtual bool openLiveRecording() = 0;
    // Stop: clears `live` on every live view; false when there was none.
    virtual bool stopLiveRecordings() = 0;
    // A decoded frame, after the display panel has shown it: live readings go
    // to the live recordings, saved readings to the saved-readings recording.
    virtual void onReading(const ReadingEvent& event) = 0;
    // Opens a ".mLog" recording (File/Open, a recent file, or the shell).
    virtual void openRecording(const QString& path) = 0;
    // The program is about to end: points never saved are saved or discarded
    // as the user answers. False when the user cancels the exit.
    virtual bool prepareToQuit() = 0;
};

}  // namespace md
