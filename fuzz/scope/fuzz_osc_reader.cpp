// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a ".osc" image. Anything the reader accepts must
// be written back into an image that reads the same.
#include "core/scope/osc_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    md::scope::WaveformRecord record;
    try {
        record = md::scope::ReadOsc(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const md::scope::OscFormatError&) {
        return 0;
    }
    const std::string image = md::scope::WriteOsc(record);
    if (md::scope::WriteOsc(md::scope::ReadOsc(image)) != image)
        std::abort();
    return 0;
}
