// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/events/engine_event.h"
#include "core/events/link_event.h"

#include <cstdint>
#include <span>

namespace md::session {

// Where a MeterSession's output goes, in the order it arose: bytes for the
// link to write, and the events of the engine and of the link.
class SessionSink {
  public:
    virtual ~SessionSink() = default;
    // HCI packets for the dongle, or a command value for the meter's command
    // characteristic when the computer's own Bluetooth stack carries the link.
    virtual void writeToLink(std::span<const std::uint8_t> bytes) = 0;
    virtual void onEngineEvent(events::EngineEvent event) = 0;
    virtual void onLinkEvent(events::LinkEvent event) = 0;
};

}  // namespace md::session
