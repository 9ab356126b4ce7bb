// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes through the frame dispatcher and the mode decoders.
// Byte 0 picks the notification size (1..64) and whether live recording is on;
// the rest is the meter's byte stream.
#include "core/base/hex_text.h"
#include "core/protocol/meter_engine.h"
#include "core/protocol/mode_decoders.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

class CheckingObserver : public md::protocol::EngineObserver {
  public:
    void onReading(const md::protocol::ReadingEvent& event) override {
        if (event.display_mode < 1 || event.display_mode > 7)
            __builtin_trap();
        if (event.saved_kind && (*event.saved_kind < 1 || *event.saved_kind > 9))
            __builtin_trap();
    }
    void onMessage(const std::string& text) override {
        if (text.empty())
            __builtin_trap();
    }
    void onScopeMode(int dial_position, bool) override {
        if (dial_position != 10 && dial_position != 11)
            __builtin_trap();
    }
    void onWaveformBlock(const std::string& text) override {
        if (text.size() != 1028 || text.compare(0, 4, "e0e0") != 0)
            __builtin_trap();
    }
    void onCommand(const md::protocol::MeterCommand&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t chunk = (data[0] & 0x3F) + 1;
    CheckingObserver observer;
    md::protocol::MeterEngine engine(observer);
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
