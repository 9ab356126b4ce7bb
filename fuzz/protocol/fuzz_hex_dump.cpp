// SPDX-License-Identifier: GPL-3.0-or-later
// The hexadecimal input of `meterdesk-cli decode --hex` on arbitrary text: it
// is refused with std::invalid_argument or gives the bytes its digit pairs
// spell, which the engine then decodes as a meter stream.
#include "core/base/hex_text.h"
#include "core/events/engine_event.h"
#include "core/protocol/meter_engine.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = md::base::ParseHexDump(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    std::size_t digits = 0;
    for (const char c : text) {
        digits += std::isxdigit(static_cast<unsigned char>(c)) != 0 ? 1 : 0;
    }
    const std::string again = md::base::ToHex(bytes.data(), bytes.size());
    if (bytes.size() * 2 != digits || md::base::ParseHexDump(again) != bytes) {
        std::abort();  // the bytes are not the ones the digits spell
    }
    md::events::EngineEvents events([](const md::events::EngineEvent&) {});
    md::protocol::MeterEngine engine(events);
    for (std::size_t at = 0; at < bytes.size(); at += 20) {
        engine.appendNotification(bytes.data() + at, std::min<std::size_t>(20, bytes.size() - at));
    }
    return 0;
}
