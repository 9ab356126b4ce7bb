// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/meter_events.h"
#include "core/protocol/reading.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace md::protocol {

// What the dispatcher and the hand-over need to know about one display mode.
struct MeasurementMode {
    DisplayMode mode;
    const char* name;
    std::size_t frame_chars;  // frame length in hex characters, header to trailer
    void (*decode)(std::string_view frame_text, Reading& reading);
    // MaxMinAvg and Peak frames date the reading through the local calendar
    // (frame clock plus the third time stamp); the others use the frame clock.
    bool calendar_time;
};

inline constexpr int kDisplayModeCount = 7;

const std::array<MeasurementMode, kDisplayModeCount>& MeasurementModes();

inline const MeasurementMode& MeasurementModeOf(DisplayMode mode) {
    return MeasurementModes()[static_cast<std::size_t>(mode)];
}

// The record kind under which a saved-reading frame of `mode` is stored, or
// none when it is not stored (a DcAc frame of a kind other than 2 or 3).
std::optional<int> SavedReadingKind(DisplayMode mode, const Reading& reading);

}  // namespace md::protocol
