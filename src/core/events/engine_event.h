// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the meter engine and its logger download report, as one value
// type: the programs receive one stream of EngineEvent values, in the order
// the events were raised, and handle them in one std::visit.

#include "core/logger/logger_events.h"
#include "core/protocol/meter_events.h"

#include <functional>
#include <string>
#include <variant>

namespace md::events {

// A message the user must see (the program shows it in a box with an OK button).
struct MessageEvent {
    std::string text;
};

// The oscilloscope announcement: display_mode 10, the dial classified as "OSC"
// (its position given), and the waveform memory panel shown.
struct ScopeModeEvent {
    int dial_position = 0;
    bool dial_changed = false;
};

// The 1028 characters of a waveform block, "e0e0" first.
struct WaveformBlockEvent {
    std::string text;
};

// Four bytes the engine writes to the meter's command characteristic.
struct MeterCommandEvent {
    protocol::MeterCommand bytes{};
};

// The logger download's events without a payload (see LoggerObserver).
struct LoggerStartedEvent {};
struct LoggerDoneEvent {};

using EngineEvent =
    std::variant<protocol::ReadingEvent, MessageEvent, ScopeModeEvent, WaveformBlockEvent,
                 MeterCommandEvent, protocol::LoggerProgress, LoggerStartedEvent,
                 logger::LoggerDirectoryEvent, logger::LoggerGroupEvent, LoggerDoneEvent,
                 logger::LoggerTransferEvent, logger::LoggerStoppedEvent,
                 protocol::RecordingStateEvent>;

// The visitor of one std::visit built from lambdas, one per event type:
// std::visit(Overloaded{[](const ReadingEvent&) {...}, ...}, event). A visit
// that must act on every event has one lambda per type and no `auto` arm, so
// that a new event does not compile until it is handled there.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Whether the event carries what the meter sent (a reading, a scope or logger
// frame, a message about one), rather than the engine's answer to the
// program (a command it wrote, a change of `recording` someone asked for, a
// download started or stopped, the progress bars reset).
inline bool FromMeter(const EngineEvent& event) {
    return std::visit(Overloaded{
                          [](const protocol::ReadingEvent&) { return true; },
                          [](const MessageEvent&) { return true; },
                          [](const ScopeModeEvent&) { return true; },
                          [](const WaveformBlockEvent&) { return true; },
                          [](const MeterCommandEvent&) { return false; },
                          [](const protocol::LoggerProgress&) { return false; },
                          [](const LoggerStartedEvent&) { return false; },
                          [](const logger::LoggerDirectoryEvent&) { return true; },
                          [](const logger::LoggerGroupEvent&) { return true; },
                          [](const LoggerDoneEvent&) { return false; },
                          [](const logger::LoggerTransferEvent&) { return false; },
                          [](const logger::LoggerStoppedEvent&) { return false; },
                          [](const protocol::RecordingStateEvent& state) {
                              return state.change != protocol::RecordingChange::Requested;
                          },
                      },
                      event);
}

// Observes the engine and its logger download and turns every call into an
// EngineEvent handed to one sink, in call order. The one implementation of
// both observer ports: whoever wants the engine's output passes a sink here.
class EngineEvents : public protocol::EngineObserver, public logger::LoggerObserver {
  public:
    using Sink = std::function<void(EngineEvent)>;
    explicit EngineEvents(Sink sink) : sink_(std::move(sink)) {}

    void onReading(const protocol::ReadingEvent& event) override { sink_(event); }
    void onMessage(const std::string& text) override { sink_(MessageEvent{text}); }
    void onScopeMode(int dial_position, bool dial_changed) override {
        sink_(ScopeModeEvent{dial_position, dial_changed});
    }
    void onWaveformBlock(const std::string& text) override { sink_(WaveformBlockEvent{text}); }
    void onCommand(const protocol::MeterCommand& bytes) override {
        sink_(MeterCommandEvent{bytes});
    }
    void onLoggerProgress(const protocol::LoggerProgress& progress) override { sink_(progress); }
    void onRecordingState(const protocol::RecordingStateEvent& event) override { sink_(event); }

    void onLoggerStarted() override { sink_(LoggerStartedEvent{}); }
    void onLoggerDirectory(const logger::LoggerDirectoryEvent& event) override { sink_(event); }
    void onLoggerGroup(const logger::LoggerGroupEvent& event) override { sink_(event); }
    void onLoggerDone() override { sink_(LoggerDoneEvent{}); }
    void onLoggerTransfer(const logger::LoggerTransferEvent& event) override { sink_(event); }
    void onLoggerStopped(const logger::LoggerStoppedEvent& event) override { sink_(event); }

  private:
    Sink sink_;
};

}  // namespace md::events
