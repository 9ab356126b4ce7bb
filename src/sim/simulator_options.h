// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/meter_events.h"

#include <cstdint>
#include <optional>
#include <string>

namespace md::sim {

// How the simulated dongle and its meter behave. Times are seconds from the
// moment the link comes up; a negative time switches the fault off.
struct SimulatorOptions {
    std::string scenario = "live";              // a registered scenario name
    std::optional<protocol::DisplayMode> mode;  // live: one mode; empty cycles all seven
    double rate_hz = 2.0;                       // measurement frames per second
    double drop = 0.0;                          // probability of dropping a sent byte
    double corrupt = 0.0;                       // probability of flipping a sent byte
    double stall_after_s = -1.0;                // silence starts this long after connect
    double stall_for_s = 0.0;                   // ... and lasts this long
    int stall_after_commands = -1;              // or starts with this many host commands (from 1)
    double disconnect_after_s = -1.0;           // the link drops this long after connect
    bool fail_connect = false;                  // the connect request is refused
    bool logger_undated = false;            // logger: the last group's start has day and month 0
    std::uint64_t seed = 1;                 // same seed, same values
    std::string name = "MeterSim";          // advertised complete local name
    std::string mac = "c4:be:84:21:5a:10";  // most significant byte first
};

}  // namespace md::sim
