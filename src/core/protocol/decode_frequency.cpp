// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"
#include "core/protocol/mode_decoders.h"

namespace md::protocol {

// Frequency frames carry neither an overload limit nor decimals: `ol_value`
// and `decimals` keep the values of the last frame that had them.
void DecodeFrequencyFrame(std::string_view frame_text, Reading& r) {
    const FrameFields frame(frame_text);
    r.function = "HZ";
    const std::uint8_t flags = frame.byte(2);
    DecodeFlags(flags, r);
    r.flag_e = (flags & 0x10) != 0;
    r.value = frame.floatAt(3);
    const float duty_fraction = frame.floatAt(7);
    DecodeClock(frame, 11, r);
    DecodeClockFormat(frame.byte(17), r);

    r.unit = "HZ";
    if (r.value > 500000) {
        r.value /= 1000000;
        r.unit = "MHZ";
    } else if (r.value > 500) {
        r.value /= 1000;
        r.unit = "KHZ";
    }
    r.duty = duty_fraction * 100;
}

}  // namespace md::protocol
