// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/events/engine_event.h"
#include "core/protocol/meter_engine.h"

#include <string>
#include <vector>

namespace md::test {

// Keeps every event the engine raises, and the order of the decoded ones as
// kind names.
struct RecordingObserver : events::EngineEvents {
    struct ScopeEvent {
        int dial_position;
        bool dial_changed;
    };

    RecordingObserver() : events::EngineEvents([this](events::EngineEvent e) { keep(e); }) {}

    void keep(const events::EngineEvent& event) {
        std::visit(
            events::Overloaded{
                [this](const protocol::ReadingEvent& e) {
                    readings.push_back(e);
                    order.push_back("reading");
                },
                [this](const events::MessageEvent& e) {
                    messages.push_back(e.text);
                    order.push_back("message");
                },
                [this](const events::ScopeModeEvent& e) {
                    scope.push_back({e.dial_position, e.dial_changed});
                    order.push_back("scope");
                },
                [this](const events::WaveformBlockEvent& e) {
                    waveforms.push_back(e.text);
                    order.push_back("waveform");
                },
                [this](const events::MeterCommandEvent& e) {
                    commands.push_back(e.bytes);
                    order.push_back("command");
                },
                [this](const protocol::RecordingStateEvent& e) { recording_states.push_back(e); },
                [](const protocol::LoggerProgress&) {},
                [](const events::LoggerStartedEvent&) {},
                [](const logger::LoggerDirectoryEvent&) {},
                [](const logger::LoggerGroupEvent&) {},
                [](const events::LoggerDoneEvent&) {},
                [](const logger::LoggerTransferEvent&) {},
                [](const logger::LoggerStoppedEvent&) {},
            },
            event);
    }

    std::vector<protocol::ReadingEvent> readings;
    std::vector<std::string> messages;
    std::vector<ScopeEvent> scope;
    std::vector<std::string> waveforms;
    std::vector<protocol::MeterCommand> commands;
    std::vector<protocol::RecordingStateEvent> recording_states;
    std::vector<std::string> order;
};

// Feeds bytes to the engine as notifications of `chunk` bytes.
inline void FeedNotifications(protocol::MeterEngine& engine, const std::vector<std::uint8_t>& bytes,
                              std::size_t chunk = 20) {
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        engine.appendNotification(bytes.data() + at, std::min(chunk, bytes.size() - at));
    }
}

// Puts a hex text straight into the frame text and runs the dispatcher once.
inline void DispatchText(protocol::MeterEngine& engine, const std::string& hex) {
    engine.frameText() += hex;
    engine.DispatchFrames();
}

}  // namespace md::test
