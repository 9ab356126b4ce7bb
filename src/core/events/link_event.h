// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the link beneath the engine reports: device rows while discovering,
// the connect sequence's steps, and the watchdog's findings. A session hands
// them out in the order they happened, beside the engine's events.

#include "core/link/dongle_link.h"

#include <string>
#include <variant>

namespace md::events {

// One row of the "Scan Device" list.
struct DeviceFoundEvent {
    link::DeviceRow row;
};

// A step of the connect sequence is about to be written ("connect", ...).
struct ConnectStepEvent {
    std::string step;
};

// Notifications are enabled: the watchdog runs.
struct ConnectedEvent {};

// More than 3 s without data: `receiving` is cleared.
struct LinkLostEvent {};

// The first loss since start-up: no-meter display, waveform memory panel hidden.
struct FirstNoSignalEvent {};

// 20 s of silence ended a bulk transfer from the meter.
struct TransferTimedOutEvent {};

using LinkEvent = std::variant<DeviceFoundEvent, ConnectStepEvent, ConnectedEvent, LinkLostEvent,
                               FirstNoSignalEvent, TransferTimedOutEvent>;

}  // namespace md::events
