// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/events/engine_event.h"

#include <memory>
#include <string>

namespace md::cli {

// Prints the engine's events as decode and monitor show them, one visit per
// event: "json" writes JSON lines, "table" a readable table.
class EventPrinter {
  public:
    virtual ~EventPrinter() = default;
    virtual void print(const events::EngineEvent& event) = 0;
};

std::unique_ptr<EventPrinter> MakeEventPrinter(const std::string& format);

}  // namespace md::cli
