// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An engine with the logger download attached, a scripted meter that answers
// its commands, and a record of every event the download raised.

#include "core/events/engine_event.h"
#include "core/logger/logger_download.h"
#include "core/logger/logger_events.h"
#include "core/protocol/meter_engine.h"
#include "logger_frame_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace md::test {

struct RecordedEvents : events::EngineEvents {
    std::vector<protocol::MeterCommand> commands;
    std::vector<std::string> messages;
    std::vector<protocol::LoggerProgress> progress;
    std::vector<std::vector<logger::LoggerListData>> directories;
    std::vector<logger::LoggerGroupEvent> groups;
    std::vector<logger::LoggerTransferEvent> transfers;
    std::vector<protocol::RecordingStateEvent> recording_states;
    int started = 0;
    int done = 0;
    std::vector<logger::LoggerStoppedEvent> stops;
    std::vector<protocol::MeterCommand> unanswered;  // commands the meter has not seen yet

    RecordedEvents() : events::EngineEvents([this](events::EngineEvent e) { keep(e); }) {}

    void keep(const events::EngineEvent& event) {
        std::visit(
            events::Overloaded{
                [](const protocol::ReadingEvent&) {},
                [this](const events::MessageEvent& e) { messages.push_back(e.text); },
                [](const events::ScopeModeEvent&) {},
                [](const events::WaveformBlockEvent&) {},
                [this](const events::MeterCommandEvent& e) {
                    commands.push_back(e.bytes);
                    unanswered.push_back(e.bytes);
                },
                [this](const events::LoggerStartedEvent&) { ++started; },
                [this](const logger::LoggerDirectoryEvent& e) { directories.push_back(e.entries); },
                [this](const protocol::LoggerProgress& p) { progress.push_back(p); },
                [this](const logger::LoggerGroupEvent& e) { groups.push_back(e); },
                [this](const events::LoggerDoneEvent&) { ++done; },
                [this](const logger::LoggerTransferEvent& e) { transfers.push_back(e); },
                [this](const logger::LoggerStoppedEvent& e) { stops.push_back(e); },
                [this](const protocol::RecordingStateEvent& e) { recording_states.push_back(e); },
            },
            event);
    }
};

// The meter's side: its directory and, per record address, a group header and
// its data blocks, sent one block per acknowledge.
struct ScriptedMeter {
    Bytes directory;
    std::map<int, std::vector<Bytes>> groups;  // address -> header, block 1, block 2, ...
    bool answers_group_requests = true;
    int current = -1;
    std::size_t next_part = 0;

    Bytes answer(const protocol::MeterCommand& c) {
        if (c == protocol::MeterCommand{0xB0, 0x95, 0x00, 0xB1})
            return directory;
        if (c[0] == 0xB0 && c[1] == 0x96 && answers_group_requests && groups.count(c[2])) {
            current = c[2];
            next_part = 1;
            return groups[current][0];
        }
        if (c == protocol::MeterCommand{0xF3, 0x00, 0x01, 0xF4} && current >= 0 &&
            next_part < groups[current].size())
            return groups[current][next_part++];
        return {};
    }
};

class LoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        useTimeZone("UTC0");
        download.tick(now);
    }
    void TearDown() override { useTimeZone("UTC0"); }

    static void useTimeZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

    // Meter bytes in notifications of at most 20 bytes, as BLE delivers them.
    void deliver(const Bytes& bytes) {
        for (std::size_t at = 0; at < bytes.size(); at += 20) {
            const std::size_t n = std::min<std::size_t>(20, bytes.size() - at);
            engine.appendNotification(bytes.data() + at, n);
        }
    }

    // Lets the meter answer every command written so far, and the answers'
    // answers, with time passing in 10 ms steps up to `ms` from now.
    void run(std::int64_t ms) {
        const std::int64_t end = now + ms;
        do {
            while (!events.unanswered.empty()) {
                const protocol::MeterCommand command = events.unanswered.front();
                events.unanswered.erase(events.unanswered.begin());
                deliver(meter.answer(command));
            }
            now += 10;
            download.tick(now);
        } while (now < end);
    }

    std::vector<protocol::MeterCommand> sent(const protocol::MeterCommand& which) const {
        std::vector<protocol::MeterCommand> out;
        for (const protocol::MeterCommand& c : events.commands)
            if (c == which)
                out.push_back(c);
        return out;
    }

    RecordedEvents events;
    protocol::MeterEngine engine{events};
    bool receiving = true;
    logger::LoggerDownload download{engine, events, [this] { return receiving; }};
    ScriptedMeter meter;
    std::int64_t now = 1000;
};

inline const protocol::MeterCommand kDirectoryRequestBytes{0xB0, 0x95, 0x00, 0xB1};
inline const protocol::MeterCommand kAcknowledgeBytes{0xF3, 0x00, 0x01, 0xF4};
inline const protocol::MeterCommand kEndBytes{0xB0, 0xA0, 0x00, 0xB1};
inline protocol::MeterCommand groupRequestBytes(std::uint8_t address) {
    return {0xB0, 0x96, address, 0xB1};
}

}  // namespace md::test
