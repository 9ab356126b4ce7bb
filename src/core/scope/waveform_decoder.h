// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope/waveform_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace md::scope {

// "e0e0" and 512 payload bytes as hexadecimal text.
inline constexpr std::size_t kWaveformFrameTextLength = 1028;
// The decoded part of the payload; the last two bytes are not used.
inline constexpr std::size_t kWaveformPayloadLength = 510;
inline constexpr char kSlotNumberWrongMessage[] = "number is wrong!";

using WaveformPayload = std::array<std::uint8_t, kWaveformPayloadLength>;

// p[0]..p[509] from the frame text: byte i is characters 4+2i and 5+2i read as
// a base-16 number the way the C library's conversion reads two characters
// (leading digits count, a pair without a leading digit is 0). Nothing when the
// text is shorter than a frame or does not start with "e0e0".
std::optional<WaveformPayload> DecodeWaveformPayload(std::string_view frame_text);

struct WaveformDecodeResult {
    enum class Status {
        Decoded,          // store[slot] now holds the capture
        SlotNumberWrong,  // slot above 10: nothing changed, `message` must be shown
        Malformed,        // not a whole waveform frame: nothing changed
    };
    Status status = Status::Malformed;
    int slot = -1;
    std::string message;
};

// Decodes one waveform frame into store[slot]. Fields whose table index lies
// outside the tables keep their previous texts.
WaveformDecodeResult DecodeWaveformFrame(WaveformStore& store, std::string_view frame_text);

}  // namespace md::scope
