// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/owner_thread.h"
#include "core/protocol/logger_exchange.h"
#include "core/protocol/meter_events.h"
#include "core/protocol/reading.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace md::protocol {

// State of the logger download that runs inside the same frame stream. The
// download exchange drives these fields; the dispatcher reads and steers them.
struct LoggerState {
    bool logger_active = false;          // measurement, scope and junk handling suspended
    bool awaiting_block_header = false;  // the next "a0a9" data block is expected
    int block_record_count = 0;          // records announced by the current block head
    int block_index = 0;                 // data blocks of the current group received so far
    int block_count = 0;                 // data blocks announced by the group header
    int expected_bytes = 0;              // directory byte count; 5200 = requested, nothing seen yet
};

// The meter protocol engine: the frame text, the frame dispatcher, the current
// Reading and the panel state the decoders change. It is sans-IO: notification
// bytes go in, events come out through the observer (readings, messages, scope
// announcements, waveform blocks, commands to write to the meter).
//
// Everything here is used on one thread (the link thread) except
// `transfer_mode`, which the user interface reads.
class MeterEngine {
  public:
    explicit MeterEngine(EngineObserver& observer);

    MeterEngine(const MeterEngine&) = delete;
    MeterEngine& operator=(const MeterEngine&) = delete;

    // Appends one BLE notification's bytes to the frame text as lower-case hex
    // and runs DispatchFrames once.
    void appendNotification(const std::uint8_t* data, std::size_t size);

    // Recognises at most one measurement frame and at most one other frame kind
    // in the frame text, hands them over and trims what was consumed.
    void DispatchFrames();  // NOLINT(readability-identifier-naming): the design's name

    // The logger download exchange that handles the logger frames' content
    // (null: the frames are framed and acknowledged, their content ignored).
    void attachLogger(LoggerExchange* exchange) { logger_exchange_ = exchange; }
    // The download command; false when no exchange is attached or its
    // preconditions do not hold.
    bool downloadLogger() { return logger_exchange_ && logger_exchange_->downloadLogger(); }
    // Cancels the download under way (the end command goes to the meter).
    bool cancelLoggerDownload() { return logger_exchange_ && logger_exchange_->cancelDownload(); }
    // Runs the engine's timers (the logger retry timer and scheduled steps).
    void tick(std::int64_t now_ms) {
        if (logger_exchange_)
            logger_exchange_->tick(now_ms);
    }
    EngineObserver& observer() { return observer_; }

    // Picks the dial plate for a unit text; true when `dial_position` changed
    // (the panel must repaint).
    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    bool ClassifyUnit(std::string_view unit);

    std::string& frameText() { return frame_text_; }
    const std::string& frameText() const { return frame_text_; }

    const Reading& reading() const { return reading_; }

    int displayMode() const { return display_mode_; }    // -1 = no meter, 10 = oscilloscope
    int dialPosition() const { return dial_position_; }  // 0..11
    void setNoMeterState();                              // dial_position 0, display_mode -1

    // `recording` marks each live reading for appending. The engine owns it on
    // its thread: the decoders, the logger download and the user's Start and
    // Stop (through the host) change it there, and every change goes out as a
    // RecordingStateEvent in order with the readings, so other threads learn
    // of it without reading it. A change from another thread ends the program.
    bool recording() const { return recording_ == RecordingFlag::On; }
    // Start or Stop (or a closed live window) as the user asked for it.
    void setRecording(bool on) {
        changeRecording(on ? RecordingFlag::On : RecordingFlag::Off, RecordingChange::Requested);
    }
    // A logger group header the meter sends by itself stops live recording,
    // but corrupted bytes can look like one: recording is held until the
    // group's first block shows the header was real (forget: it stays
    // stopped) or its block loop ends without one (resume). A Start, Stop or
    // closed window in between settles it through setRecording.
    void holdRecordingForGroup() {
        if (recording_ == RecordingFlag::On)
            changeRecording(RecordingFlag::HeldForGroup, RecordingChange::HeldForGroup);
    }
    void forgetHeldRecording() {
        if (recording_ == RecordingFlag::HeldForGroup)
            changeRecording(RecordingFlag::Off, RecordingChange::LoggerGroup);
    }
    void resumeHeldRecording() {
        if (recording_ == RecordingFlag::HeldForGroup)
            changeRecording(RecordingFlag::On, RecordingChange::Resumed);
    }
    // A group of a download stops live recording outright.
    void stopRecordingForGroup() {
        changeRecording(RecordingFlag::Off, RecordingChange::LoggerGroup);
    }
    // The engine's thread from now on (a host that runs it on a thread of its own).
    void bindToCurrentThread() { recording_owner_.bind(); }
    bool transferMode() const { return transfer_mode_.load(); }
    void setTransferMode(bool on) { transfer_mode_.store(on); }
    bool savedReadings() const { return saved_readings_; }

    // Bytes the serial reader asks for per read: 100, 512 or 1000.
    int readChunk() const { return read_chunk_; }

    LoggerState& logger() { return logger_; }
    const LoggerState& logger() const { return logger_; }

    // The frame text never grows past this many characters: a text that would
    // pass it is emptied before new bytes are appended (corrupted stream).
    static constexpr std::size_t kMaxFrameText = 65536;

  private:
    // Dispatcher steps, in the order DispatchFrames runs them.
    void handleSavedReadingsMarker();
    void handleMeasurementFrame();
    void handleOtherFrame();
    bool handleWaveformBlock();
    bool handleScopeAnnouncement();
    bool handleGroupHeader();
    bool handleDirectoryEntry();
    void trimJunk();
    void handleBlockHead();
    void handleBlockBody();

    // Decodes one measurement frame of `mode` and runs the hand-over steps.
    void decodeMeasurementFrame(DisplayMode mode, bool live, std::string_view frame);
    void dropFront(std::size_t count);

    EngineObserver& observer_;
    std::string frame_text_;
    Reading reading_;
    int display_mode_ = 0;
    int dial_position_ = 0;
    enum class RecordingFlag : std::uint8_t { Off, On, HeldForGroup };
    void changeRecording(RecordingFlag to, RecordingChange why);
    RecordingFlag recording_ = RecordingFlag::Off;
    base::OwnerThread recording_owner_;
    std::atomic<bool> transfer_mode_{false};
    bool saved_readings_ = false;
    int read_chunk_ = 100;
    LoggerState logger_;
    LoggerExchange* logger_exchange_ = nullptr;
    ReadingEvent event_;  // reused so that its texts keep their storage between frames
};

}  // namespace md::protocol
