// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/meter_engine.h"

#include "core/base/hex_text.h"
#include "core/protocol/classify_unit.h"
#include "core/protocol/measurement_modes.h"
#include "core/protocol/time_text.h"

#include <algorithm>

namespace md::protocol {

namespace {
constexpr const char* kDateTimeWrong = "DateTime is wrong, please correct datetime!";
}

MeterEngine::MeterEngine(EngineObserver& observer) : observer_(observer) {}

void MeterEngine::appendNotification(const std::uint8_t* data, std::size_t size) {
    // Trimming keeps the text short in every mode but one: a stray "a2a2" in
    // junk stops the junk rule from running. Cap it so that no stream can make
    // the text (and the cost of every search in it) grow without limit.
    if (frame_text_.size() + 2 * size > kMaxFrameText)
        frame_text_.clear();
    base::AppendHex(frame_text_, data, size);
    DispatchFrames();
}

// Every change is announced. A request is answered even when it changes
// nothing, so that its sender knows it was taken; a logger group is announced
// even when `recording` was already off, because it also stops the live windows.
void MeterEngine::changeRecording(RecordingFlag to, RecordingChange why) {
    recording_owner_.check("recording");
    if (to == recording_ && why != RecordingChange::LoggerGroup &&
        why != RecordingChange::Requested)
        return;
    recording_ = to;
    observer_.onRecordingState(RecordingStateEvent{recording(), why});
}

void MeterEngine::setNoMeterState() {
    dial_position_ = 0;
    display_mode_ = -1;
}

bool MeterEngine::ClassifyUnit(std::string_view unit) {
    const std::optional<int> position = DialPositionForUnit(unit, reading_.flag_d);
    if (!position || *position == dial_position_)
        return false;
    dial_position_ = *position;
    return true;
}

// Decodes the frame into the current Reading, then runs the hand-over in its
// fixed order: panel copy, dial classification, screen, display mode, time
// text, then live recording or the saved-readings store.
void MeterEngine::decodeMeasurementFrame(DisplayMode mode, bool live, std::string_view frame) {
    const MeasurementMode& info = MeasurementModeOf(mode);
    info.decode(frame, reading_);

    ReadingEvent& event = event_;
    event.mode = mode;
    event.live = live;
    CopyReading(event.panel, reading_);
    event.dial_changed = ClassifyUnit(reading_.unit);
    // The Frequency screen without its second row moves the dial to plate 10.
    if (mode == DisplayMode::Frequency && !reading_.flag_c && reading_.flag_e &&
        dial_position_ != 10) {
        dial_position_ = 10;
        event.dial_changed = true;
    }
    display_mode_ = static_cast<int>(mode) + 1;

    if (info.calendar_time) {
        // A zero month or day is reported and read as 1 (the panel keeps the
        // frame's own values). A clock that still is no calendar time is
        // reported too and its time text shows the clock as received.
        bool clock_wrong = false;
        if (reading_.month == 0 || reading_.day == 0) {
            reading_.month = 1;
            reading_.day = 1;
            clock_wrong = true;
        }
        std::optional<std::string> text = CalendarTimeText(reading_);
        if (!text) {
            clock_wrong = true;
            text = RawCalendarTimeText(reading_);
        }
        if (clock_wrong)
            observer_.onMessage(kDateTimeWrong);
        event.time_text = std::move(*text);
    } else {
        event.time_text = ShortTimeText(reading_);
    }

    event.append = false;
    event.saved_kind.reset();
    if (recording() && live) {
        event.append = true;
    } else if (saved_readings_) {
        event.saved_kind = SavedReadingKind(mode, reading_);
        if (event.saved_kind)
            changeRecording(RecordingFlag::Off, RecordingChange::SavedReading);
    }

    CopyReading(event.reading, reading_);
    event.display_mode = display_mode_;
    event.dial_position = dial_position_;
    observer_.onReading(event);
}

void MeterEngine::dropFront(std::size_t count) {
    frame_text_.erase(0, std::min(count, frame_text_.size()));
}

}  // namespace md::protocol
