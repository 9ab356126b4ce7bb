// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"
#include "core/protocol/function_table.h"
#include "core/protocol/mode_decoders.h"
#include "core/protocol/unit_texts.h"

namespace md::protocol {

namespace {
void DivideRelativeValues(Reading& r, float divisor) {
    r.value /= divisor;
    r.ol_value /= divisor;
    r.rel_value /= divisor;
    r.rel_reference /= divisor;
}

// The meter's unit codes in Relative frames; the first matching row applies.
void NormaliseRelativeUnit(Reading& r) {
    const std::string& unit = r.unit;
    if (unit == "o") {
        r.unit = kOhm;
    } else if (unit == "ko") {
        r.unit = kKiloOhm;
        DivideRelativeValues(r, 1000);
    } else if (unit == "Mo") {
        r.unit = kMegaOhm;
        DivideRelativeValues(r, 1000000);
    } else if (unit == "s") {
        r.unit = kDegreesCelsius;
    } else if (unit == "h") {
        r.unit = kDegreesFahrenheit;
    } else if (unit == "HZ") {
        r.function = "HZ";
    } else if (unit == "kHZ") {
        r.unit = "KHZ";
        r.function = "HZ";
        DivideRelativeValues(r, 1000);
    } else if (unit == "MHZ") {
        r.function = "HZ";
        DivideRelativeValues(r, 1000000);
    } else if (unit == "uF") {
        DivideRelativeValues(r, 1000);
    } else if (unit == "mF") {
        DivideRelativeValues(r, 1000000);
    }
}
}  // namespace

void DecodeRelativeFrame(std::string_view frame_text, Reading& r) {
    const FrameFields frame(frame_text);
    r.function = FunctionText(frame.byte(2));
    DecodeFlags(frame.byte(3), r);
    r.value = frame.floatAt(4);
    r.rel_reference = frame.floatAt(8);
    r.rel_value = frame.floatAt(12);
    r.ol_value = frame.floatAt(16);
    r.unit = frame.unitAt(20);
    r.decimals = DecimalsFromByte(frame.byte(24));
    DecodeClock(frame, 25, r);
    DecodeClockFormat(frame.byte(31), r);
    NormaliseRelativeUnit(r);
}

}  // namespace md::protocol
