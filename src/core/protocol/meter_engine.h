// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
// Everything here is used on one thread (the link thread) except `recording`
// and `transfer_mode`, which the user interface and the watchdog also touch.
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

    bool recording() const { return recording_.load() == RecordingFlag::On; }
    void setRecording(bool on) { recording_.store(on ? RecordingFlag::On : RecordingFlag::Off); }
    // A logger group header the meter sends by itself stops live recording,
    // but corrupted bytes can look like one: recording is held until the
    // group's first block shows the header was real (forget: it stays
    // stopped) or its block loop ends without one (resume). A Start, Stop or
    // closed window in between settles it through setRecording.
    void holdRecordingForGroup() {
        RecordingFlag on = RecordingFlag::On;
        recording_.compare_exchange_strong(on, RecordingFlag::HeldForGroup);
    }
    void forgetHeldRecording() {
        RecordingFlag held = RecordingFlag::HeldForGroup;
        recording_.compare_exchange_strong(held, RecordingFlag::Off);
    }
    void resumeHeldRecording() {
        RecordingFlag held = RecordingFlag::HeldForGroup;
        recording_.compare_exchange_strong(held, RecordingFlag::On);
    }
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
    std::atomic<RecordingFlag> recording_{RecordingFlag::Off};
    std::atomic<bool> transfer_mode_{false};
    bool saved_readings_ = false;
    int read_chunk_ = 100;
    LoggerState logger_;
    LoggerExchange* logger_exchange_ = nullptr;
    ReadingEvent event_;  // reused so that its texts keep their storage between frames
};

}  // namespace md::protocol
