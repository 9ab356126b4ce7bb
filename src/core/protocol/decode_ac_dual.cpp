// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"
#include "core/protocol/mode_decoders.h"

namespace md::protocol {

void DecodeAcDualFrame(std::string_view frame_text, Reading& r) {
    const FrameFields frame(frame_text);
    r.function = "VAC";  // the frame has no function byte
    DecodeFlags(frame.byte(2), r);
    r.value = frame.floatAt(3);
    r.unit = frame.unitAt(7);
    r.decimals = DecimalsFromByte(frame.byte(11));
    r.ol_value = frame.floatAt(12);
    r.second_value = frame.floatAt(16);
    r.second_unit = frame.rawUnitAt(20);  // shown as sent, white space included
    DecodeClock(frame, 24, r);
    DecodeClockFormat(frame.byte(30), r);
}

}  // namespace md::protocol
