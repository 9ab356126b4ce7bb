// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace md::cli {

// Bad arguments, unreadable or damaged input: exit status 2.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Any other failure (a port that cannot be opened, a lost link): exit status 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes one JSON object per line on standard output and flushes it, so that a
// reader of a pipe sees every event as soon as it happens.
void EmitJsonLine(const nlohmann::json& object);

// A link whose thread did not end in time (held in a call BlueZ never
// answers) is left running; the process then ends without its clean-up,
// which would wait for that thread.
void MarkLinkLeftRunning();
bool LinkLeftRunning();
// The same for an object whose keys keep the order they were given in.
void EmitOrderedJsonLine(const nlohmann::ordered_json& object);

}  // namespace md::cli
