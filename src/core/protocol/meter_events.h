// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/reading.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace md::protocol {

// Display modes, numbered as the N of the frame headers A0 8N (live) and A0 9N (saved).
enum class DisplayMode : int {
    Basic = 0,
    MaxMinAvg = 1,
    Relative = 2,
    Peak = 3,
    DcAc = 4,
    AcDual = 5,
    Frequency = 6,
};

// "Basic" ... "Frequency".
const char* DisplayModeName(DisplayMode mode);
// The display mode of that name, if there is one.
std::optional<DisplayMode> DisplayModeFromName(std::string_view name);

// One decoded measurement frame, handed over with copies of everything its
// receivers need, in the order the hand-over steps run.
struct ReadingEvent {
    DisplayMode mode = DisplayMode::Basic;
    bool live = true;       // second byte 8N; false for a saved-reading frame (9N)
    Reading panel;          // the display panel's copy, taken before the date check
    Reading reading;        // the current Reading as it stands after the decoder
    std::string time_text;  // the reading's time text
    int display_mode = 0;   // the panel's display_mode after the frame (N + 1)
    int dial_position = 0;  // the panel's dial_position after ClassifyUnit
    // The dial moved: the panel repaints, and an open oscilloscope window closes
    // unless the new position is 11 (oscilloscope).
    bool dial_changed = false;
    bool append = false;            // AppendReading runs for this frame
    std::optional<int> saved_kind;  // the StoreSavedReading record kind, when it runs
};

// Why `recording` changed.
enum class RecordingChange {
    Requested,     // Start, Stop or a closed live window
    SavedReading,  // a stored saved reading stops live recording
    LoggerGroup,   // a logger group stops live recording and the live windows
    HeldForGroup,  // a group header the meter sent by itself holds it
    Resumed,       // ... and that header was no group
};

// `recording` after a change, in order with the readings it marks.
struct RecordingStateEvent {
    bool recording = false;
    RecordingChange change = RecordingChange::Requested;
};

using MeterCommand = std::array<std::uint8_t, 4>;

// The two bars of the logger download dialog, numbered by their controls:
// the blocks of the current group, and the finished groups.
enum class ProgressBar : int {
    Blocks = 1033,
    Groups = 1034,
};

// A step of one of those bars. `reset` sets the bar's range and position and
// shows the dialog (creating it when it is not open).
struct LoggerProgress {
    ProgressBar bar = ProgressBar::Blocks;
    int position = 0;
    int range = 0;
    bool reset = false;
};

// The engine's output port. events::EngineEvents is its one implementation:
// programs, tests and tools receive the engine's output as EngineEvent values.
// Every call carries copies, so a receiver may
// queue them to another thread. Calls arrive in the order the engine raised them
// and none of them may block the engine (a message box is shown later, not awaited).
// A frame's message ("DateTime is wrong, ...") comes just before its onReading.
class EngineObserver {
  public:
    virtual ~EngineObserver() = default;
    virtual void onReading(const ReadingEvent& event) = 0;
    // A message the user must see (the program shows it in a box with an OK button).
    virtual void onMessage(const std::string& text) = 0;
    // The oscilloscope announcement: display_mode 10, the dial classified as "OSC"
    // (dial_position given), and the waveform memory panel shown.
    virtual void onScopeMode(int dial_position, bool dial_changed) = 0;
    // The 1028 characters of a waveform block, "e0e0" first.
    virtual void onWaveformBlock(const std::string& text) = 0;
    // Four bytes the engine writes to the meter's command characteristic.
    virtual void onCommand(const MeterCommand& bytes) = 0;
    // A bar of the logger download's progress dialog. A reset of the blocks bar
    // means that a group header arrived and live recording was stopped (run
    // Stop on live views). The download's other events are LoggerObserver's.
    virtual void onLoggerProgress(const LoggerProgress& /*progress*/) {}
    virtual void onRecordingState(const RecordingStateEvent& event) = 0;
};

}  // namespace md::protocol
