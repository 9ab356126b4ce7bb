// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"
#include "core/protocol/function_table.h"
#include "core/protocol/mode_decoders.h"
#include "core/protocol/unit_texts.h"

namespace md::protocol {

namespace {
// The meter's unit codes in Basic frames; the first matching row applies.
void NormaliseBasicUnit(Reading& r) {
    const std::string& unit = r.unit;
    if (unit == "s") {
        r.unit = kDegreesCelsius;
    } else if (unit == "h") {
        r.unit = kDegreesFahrenheit;
    } else if (unit == "o" || unit == "o@") {
        r.unit = kOhm;
    } else if (unit == "ko") {
        r.unit = kKiloOhm;
        r.value /= 1000;
        r.ol_value /= 1000;
    } else if (unit == "Mo") {
        r.unit = kMegaOhm;
        r.value /= 1000000;
        r.ol_value /= 1000000;
    } else if (unit == "VE") {
        r.unit = "V";
    } else if (unit == "uF") {
        r.value /= 1000;
        r.ol_value /= 1000;
        r.decimals -= 1;
    } else if (unit == "mF") {
        r.value /= 1000000;
        r.ol_value /= 1000000;
        r.decimals -= 1;
    } else if (unit == "nF") {
        r.decimals -= 1;
    }
}
}  // namespace

void DecodeBasicFrame(std::string_view frame_text, Reading& r) {
    const FrameFields frame(frame_text);
    r.function = FunctionText(frame.byte(2));
    DecodeFlags(frame.byte(3), r);
    r.value = frame.floatAt(4);
    r.ol_value = frame.floatAt(8);
    r.unit = frame.unitAt(12);
    r.decimals = DecimalsFromByte(frame.byte(16));
    DecodeClock(frame, 17, r);
    DecodeClockFormat(frame.byte(23), r);
    NormaliseBasicUnit(r);
}

}  // namespace md::protocol
