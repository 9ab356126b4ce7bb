// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/meter_events.h"
#include "core/protocol/reading.h"
#include "core/recordings/ob_data.h"
#include "core/recordings/view_texts.h"
#include "core/recordings/y_preset.h"
#include "core/recordings/zerip_doc.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace md::recordings {

// The link's flags this model reads but does not own: the link owns
// `receiving`, the protocol engine owns `recording` on the link's thread.
// Start and Stop ask the engine to change `recording`; the change comes back
// as an event, after which recording() tells it. The programs pass
// io::MeterLinkFlags; tests and file tools pass their own.
struct LinkFlags {
    virtual ~LinkFlags() = default;
    virtual bool receiving() const = 0;
    virtual bool recording() const = 0;
    virtual void requestRecording(bool on) = 0;
    // A Start asked for is not answered yet.
    virtual bool startPending() const { return false; }
};

using RecordingId = int;

// Per-recording flags of the recording's view.
struct RecordingView {
    bool live = true;              // receives AppendReading
    bool statistics_view = false;  // receives StoreSavedReading
    bool auto_y = true;            // Y range follows the readings
    std::int32_t manual_y_max = 50;
    std::int32_t manual_y_min = -50;
    bool zoomed = false;  // the user zoomed or moved the graph
    // Height given to the graph's automatic Y range each way while the live
    // statistics are flat (maximum equals minimum); the statistics stay true.
    double flat_y_spread = 0;
};

// One open recording: its document, its view flags and what its view shows.
struct Recording {
    RecordingId id = 0;
    std::string title;
    CMyZeripDoc doc;
    RecordingView view;
    std::vector<DataRow> rows;  // the "Data List" page
    std::string summary;        // the "Summary" page; empty until first written
    // Points were recorded or loaded since the recording was last written to
    // a file: closing it would lose them.
    bool unsaved = false;
};

// What the windows of the recordings must do. Every call happens after the
// model has changed, so a receiver may read the recording it is given; it must
// not open or close recordings from inside a call.
class RecordingsObserver {
  public:
    virtual ~RecordingsObserver() = default;
    // A recording window appears (with the rows and summary it already has).
    virtual void onRecordingOpened(const Recording&) {}
    virtual void onRecordingClosed(RecordingId) {}
    virtual void onTitleChanged(const Recording&) {}
    virtual void onRowAdded(const Recording&, const DataRow&) {}
    // The data list changed as a whole: show `rows` again.
    virtual void onRowsReset(const Recording&) {}
    virtual void onSummaryChanged(const Recording&) {}
    virtual void onYRangeSet(const Recording&, YRange) {}
    // X window back to 20 points from 0, visible windows to the full ranges.
    virtual void onGraphReset(const Recording&) {}
    // A point was appended live: draw the newest segment, follow with the scroll bars.
    virtual void onPointAppended(const Recording&) {}
    virtual void onGraphRepaint(const Recording&) {}
    // Bring the recording's window to the front.
    virtual void onActivate(const Recording&) {}
    // A live or saved reading became a point of `list`, with all its rules run.
    virtual void onPointRecorded(const Recording&, int /*list*/, const CObData&) {}
    // `full` reached kMaxLivePoints: live recording goes on in `next`.
    virtual void onContinued(const Recording& /*full*/, const Recording& /*next*/) {}
};

// The set of open recordings and the main-frame state that belongs to them
// (`logger_view`, `pending_points`). All rules of live recording, saved
// readings and logger loads run here; the windows only draw what the
// observers are told. Not thread-safe: one thread (the user interface's)
// calls everything, in the order the readings were decoded.
// The automatic Y range of a recording's graph (Graph Settings "Auto"): the
// statistics' span widened by a tenth, after the height a flat live
// recording is given.
YRange AutomaticYRange(const Recording& recording);

class RecordingSet {
  public:
    static constexpr std::size_t kMaxLivePoints = 20000;

    explicit RecordingSet(LinkFlags& flags);

    void addObserver(RecordingsObserver& observer);
    void removeObserver(RecordingsObserver& observer);

    // Real Time Start: a new live recording, when data is arriving.
    void start();
    // Real Time Stop: every live recording stops receiving readings. True
    // when one did (live recording ended).
    bool stop();
    // A new empty live recording (Ctrl+N); `recording` stays as it is.
    Recording& newRecording();
    // A document read from a file: never live, rows and summary from its points.
    Recording& openDocument(CMyZeripDoc doc, std::string title);
    // A recording window closes normally (a live one stops first).
    void close(RecordingId id);
    void setTitle(RecordingId id, std::string title);
    // The recording was written to a file: nothing of it is unsaved any more.
    void markSaved(RecordingId id);
    // The recordings holding points that were never saved, in opening order.
    std::vector<const Recording*> unsavedRecordings() const;

    // The one path from a decoded frame to the recordings, for every program:
    // a live frame the engine marked for appending goes to AppendReading, a
    // saved-reading frame to StoreSavedReading, each with its own copy of the
    // frame's Reading; any other frame changes nothing.
    void apply(const protocol::ReadingEvent& event);
    // One decoded live reading for every live recording. `current` is the
    // main frame's Reading: an over-range value is clamped in it too.
    // NOLINTBEGIN(readability-identifier-naming): the design's name
    void AppendReading(protocol::Reading& current, const std::string& time_text);
    // One decoded saved reading of record `kind` (1..9) into the statistics
    // recording, opened on first use. Marks overloads in `current`.
    void StoreSavedReading(int kind, const std::string& time_text, protocol::Reading& current);
    // Loads the records of `source` whose `index` equals `selector` into the
    // logger recording (a new one when there is none).
    void LoadPoints(const std::vector<CObData>& source, std::int32_t selector);
    // NOLINTEND(readability-identifier-naming)

    Recording* find(RecordingId id);
    const Recording* find(RecordingId id) const;
    const std::vector<std::unique_ptr<Recording>>& recordings() const { return recordings_; }
    std::optional<RecordingId> loggerView() const { return logger_view_; }
    const std::vector<CObData>& pendingPoints() const { return pending_points_; }

  private:
    Recording& create(bool live);
    Recording& openStatisticsRecording();
    // The first live recording after position `index`: where a full one went on.
    const Recording* liveSuccessorOf(std::size_t index) const;
    void announce(const Recording& recording);
    void storeSavedPoints(Recording& recording, int kind, const std::string& time_text,
                          protocol::Reading& current);
    void loadPendingPoints(Recording& recording, bool new_view);
    void addRow(Recording& recording, const CObData& point, OverloadRule rule);
    void rewriteSummary(Recording& recording);
    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    void SetYRange(Recording& recording, YRange range);

    template <typename Call>
    void notify(Call&& call) {
        for (RecordingsObserver* observer : observers_) {
            call(*observer);
        }
    }

    LinkFlags& flags_;
    std::vector<RecordingsObserver*> observers_;
    std::vector<std::unique_ptr<Recording>> recordings_;
    std::optional<RecordingId> logger_view_;
    std::vector<CObData> pending_points_;
    RecordingId next_id_ = 1;
    int untitled_count_ = 0;
};

}  // namespace md::recordings
