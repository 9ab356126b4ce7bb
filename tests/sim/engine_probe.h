// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/meter_engine.h"

#include <string>
#include <vector>

namespace md::sim {

// A MeterEngine with an observer that keeps what it raises.
struct EngineProbe : protocol::EngineObserver {
    std::vector<protocol::ReadingEvent> readings;
    std::vector<std::string> messages;
    protocol::MeterEngine engine{*this};

    void onReading(const protocol::ReadingEvent& event) override { readings.push_back(event); }
    void onMessage(const std::string& text) override { messages.push_back(text); }
    void onScopeMode(int, bool) override {}
    void onWaveformBlock(const std::string&) override {}
    void onCommand(const protocol::MeterCommand&) override {}

    void feed(const std::vector<std::uint8_t>& bytes) {
        engine.appendNotification(bytes.data(), bytes.size());
    }
};

}  // namespace md::sim
