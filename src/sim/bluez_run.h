// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// meterdesk-sim --bluez: the meter served as BlueZ shows it, on a private
// D-Bus bus. Only builds with Qt DBus have this face; the core-only build
// (sanitizers, fuzzing) answers that it has none.

#include "sim/simulator_options.h"

#include <string>
#include <vector>

namespace md::sim {

struct BluezOptions {
    std::string adapter = "hci0";
    std::string adapter_address = "00:1A:7D:DA:71:13";
    bool no_adapter = false;     // BlueZ runs, but the computer has no adapter
    bool adapter_off = false;    // the adapter starts switched off
    bool refuse_access = false;  // every call is refused, as a bus policy refuses a user
    // Methods whose calls are never answered, as by a BlueZ that hangs:
    // "METHOD" (a member name) from its first call on, "METHOD@N" from its N-th.
    std::vector<std::string> unanswered;
    // Every call is answered this long after it came, as by a BlueZ that is busy.
    int answer_after_ms = 0;
};

// Serves the meter on the bus at `bus_address` until SIGINT, SIGTERM or
// SIGHUP; prints the first line and the stopped line as JSON. The exit status.
int RunBluezFront(const SimulatorOptions& options, const BluezOptions& bluez,
                  const std::string& bus_address);

}  // namespace md::sim
