// Arbitrary bytes through the frame dispatcher and the mode decoders.
// Byte 0 picks the notification size (1..64) and whether live recording is on;
// the rest is the meter's byte stream.
#include "protocol/hex_text.h"
#include "protocol/meter_engine.h"
#include "protocol/mode_decoders.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

class CheckingObserver : public md::EngineObserver {
  public:
    void onReading(const md::ReadingEvent& event) override {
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
    void onCommand(const md::MeterCommand&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t chunk = (data[0] & 0x3F) + 1;
    CheckingObserver observer;
    md::MeterEngine engine(observer);
    engine.setRecording((data[0] & 0x40) != 0);
    for (std::size_t at = 1; at < size; at += chunk) {
        engine.appendNotification(data + at, std::min(chunk, size - at));
        if (engine.frameText().size() > md::MeterEngine::kMaxFrameText)
            __builtin_trap();
    }

    // Every decoder on the raw input as frame text, whatever its length.
    const std::string hex = md::ToHex(data + 1, size - 1);
    md::Reading reading;
    for (const auto decode : {md::DecodeBasicFrame, md::DecodeMaxMinAvgFrame,
                              md::DecodeRelativeFrame, md::DecodePeakFrame, md::DecodeDcAcFrame,
                              md::DecodeAcDualFrame, md::DecodeFrequencyFrame}) {
        decode(hex, reading);
    }

    // The input as a hex dump, as `meterdesk-cli decode --hex` reads it.
    try {
        (void)md::ParseHexDump(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
