// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/meter_engine.h"

#include <string>
#include <vector>

namespace md::test {

// Keeps every event the engine raises, and their order as kind names.
struct RecordingObserver : protocol::EngineObserver {
    struct ScopeEvent {
        int dial_position;
        bool dial_changed;
    };

    void onReading(const protocol::ReadingEvent& event) override {
        readings.push_back(event);
        order.push_back("reading");
    }
    void onMessage(const std::string& text) override {
        messages.push_back(text);
        order.push_back("message");
    }
    void onScopeMode(int dial_position, bool dial_changed) override {
        scope.push_back({dial_position, dial_changed});
        order.push_back("scope");
    }
    void onWaveformBlock(const std::string& text) override {
        waveforms.push_back(text);
        order.push_back("waveform");
    }
    void onCommand(const protocol::MeterCommand& bytes) override {
        commands.push_back(bytes);
        order.push_back("command");
    }

    std::vector<protocol::ReadingEvent> readings;
    std::vector<std::string> messages;
    std::vector<ScopeEvent> scope;
    std::vector<std::string> waveforms;
    std::vector<protocol::MeterCommand> commands;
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
