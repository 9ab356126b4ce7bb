// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text after the "e0e0" marker to the waveform decoder. A
// decoded capture must land in slots 0..10 and survive a ".osc" round trip
// whenever its capture type fits the file's three bits.
#include "core/scope/osc_file.h"
#include "core/scope/waveform_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using md::scope::WaveformDecodeResult;
    std::string text = "e0e0";
    text.append(reinterpret_cast<const char*>(data), size);
    md::scope::WaveformStore store;
    const WaveformDecodeResult result = md::scope::DecodeWaveformFrame(store, text);
    if (result.status != WaveformDecodeResult::Status::Decoded) {
        if (!(store == md::scope::WaveformStore()))
            std::abort();
        return 0;
    }
    if (result.slot < 0 || result.slot > md::scope::kLastMemorySlot)
        std::abort();
    const md::scope::WaveformRecord& record = store[result.slot];
    if (record.info.capture_type < 8) {
        const std::string image = md::scope::WriteOsc(record);
        if (md::scope::WriteOsc(md::scope::ReadOsc(image)) != image)
            std::abort();
    }
    return 0;
}
