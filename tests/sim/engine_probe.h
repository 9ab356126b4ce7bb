// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/events/engine_event.h"
#include "core/protocol/meter_engine.h"

#include <string>
#include <vector>

namespace md::sim {

// A MeterEngine whose events keep its readings and messages.
struct EngineProbe {
    std::vector<protocol::ReadingEvent> readings;
    std::vector<std::string> messages;
    events::EngineEvents events{[this](const events::EngineEvent& event) {
        if (const auto* reading = std::get_if<protocol::ReadingEvent>(&event))
            readings.push_back(*reading);
        else if (const auto* message = std::get_if<events::MessageEvent>(&event))
            messages.push_back(message->text);
    }};
    protocol::MeterEngine engine{events};

    void feed(const std::vector<std::uint8_t>& bytes) {
        engine.appendNotification(bytes.data(), bytes.size());
    }
};

}  // namespace md::sim
