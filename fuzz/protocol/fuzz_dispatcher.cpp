// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes through the frame dispatcher and the mode decoders.
// Byte 0 picks the notification size (1..64) and whether live recording is on;
// the rest is the meter's byte stream.
#include "core/base/hex_text.h"
#include "core/events/engine_event.h"
#include "core/protocol/meter_engine.h"
#include "core/protocol/mode_decoders.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

// Traps on an event no frame can produce.
void Check(const md::events::EngineEvent& event) {
    if (const auto* reading = std::get_if<md::protocol::ReadingEvent>(&event)) {
        if (reading->display_mode < 1 || reading->display_mode > 7)
            __builtin_trap();
        if (reading->saved_kind && (*reading->saved_kind < 1 || *reading->saved_kind > 9))
            __builtin_trap();
    } else if (const auto* message = std::get_if<md::events::MessageEvent>(&event)) {
        if (message->text.empty())
            __builtin_trap();
    } else if (const auto* scope = std::get_if<md::events::ScopeModeEvent>(&event)) {
        if (scope->dial_position != 10 && scope->dial_position != 11)
            __builtin_trap();
    } else if (const auto* block = std::get_if<md::events::WaveformBlockEvent>(&event)) {
        if (block->text.size() != 1028 || block->text.compare(0, 4, "e0e0") != 0)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t chunk = (data[0] & 0x3F) + 1;
    md::events::EngineEvents events(Check);
    md::protocol::MeterEngine engine(events);
    engine.setRecording((data[0] & 0x40) != 0);
    for (std::size_t at = 1; at < size; at += chunk) {
        engine.appendNotification(data + at, std::min(chunk, size - at));
        if (engine.frameText().size() > md::protocol::MeterEngine::kMaxFrameText)
            __builtin_trap();
    }

    // Every decoder on the raw input as frame text, whatever its length.
    const std::string hex = md::base::ToHex(data + 1, size - 1);
    md::protocol::Reading reading;
    for (const auto decode : {md::protocol::DecodeBasicFrame, md::protocol::DecodeMaxMinAvgFrame,
                              md::protocol::DecodeRelativeFrame, md::protocol::DecodePeakFrame,
                              md::protocol::DecodeDcAcFrame, md::protocol::DecodeAcDualFrame,
                              md::protocol::DecodeFrequencyFrame}) {
        decode(hex, reading);
    }

    // The input as a hex dump, as `meterdesk-cli decode --hex` reads it.
    try {
        (void)md::base::ParseHexDump(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
