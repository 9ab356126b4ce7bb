// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"
#include "core/protocol/function_table.h"
#include "core/protocol/mode_decoders.h"

namespace md::protocol {

void DecodeDcAcFrame(std::string_view frame_text, Reading& r) {
    const FrameFields frame(frame_text);
    r.function = FunctionText(frame.byte(2));
    DecodeFlags(frame.byte(3), r);
    r.dcac_first = frame.floatAt(4);
    r.dcac_second = frame.floatAt(8);
    r.value = frame.floatAt(12);
    r.unit = frame.unitAt(16);
    r.ol_value = frame.floatAt(20);
    r.decimals = DecimalsFromByte(frame.byte(24));
    r.dcac_kind = frame.byte(25);
    DecodeClock(frame, 26, r);
    DecodeClockFormat(frame.byte(32), r);

    // Kind 2 is one combined reading; any other kind shows DC and AC apart.
    if (r.dcac_kind == 2) {
        r.decimals -= 1;
        r.unit += "dc+ac";
    } else {
        r.dcac_second_unit = r.unit + "AC";
        r.unit += "DC";
    }
}

}  // namespace md::protocol
