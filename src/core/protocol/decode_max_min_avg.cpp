// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/frame_fields.h"
#include "core/protocol/function_table.h"
#include "core/protocol/mode_decoders.h"
#include "core/protocol/unit_texts.h"

namespace md::protocol {

namespace {
// Divisor that a resistance unit code implies, after renaming the code in place.
float NormaliseResistance(std::string& unit) {
    if (unit == "o") {
        unit = kOhm;
    } else if (unit == "ko") {
        unit = kKiloOhm;
        return 1000;
    } else if (unit == "Mo") {
        unit = kMegaOhm;
        return 1000000;
    }
    return 1;
}

// Divisor of a frequency unit; the unit text itself stays as sent.
float FrequencyDivisor(const std::string& unit) {
    if (unit == "kHZ")
        return 1000;
    if (unit == "MHZ")
        return 1000000;
    return 1;
}

struct SubReading {
    float& value;
    std::string& unit;
};

void NormaliseMaxMinAvgUnits(Reading& r) {
    const SubReading subs[] = {
        {r.sub1_value, r.sub1_unit}, {r.sub2_value, r.sub2_unit}, {r.sub3_value, r.sub3_unit}};
    if (r.unit == "s" || r.unit == "h") {
        r.unit = r.unit == "s" ? kDegreesCelsius : kDegreesFahrenheit;
        for (const SubReading& sub : subs)
            sub.unit = r.unit;
    }

    if (const float divisor = NormaliseResistance(r.unit); divisor != 1) {
        r.value /= divisor;
        r.ol_value /= divisor;
    }
    for (const SubReading& sub : subs)
        sub.value /= NormaliseResistance(sub.unit);

    if (r.unit == "HZ" || r.unit == "kHZ" || r.unit == "MHZ") {
        const float divisor = FrequencyDivisor(r.unit);
        r.value /= divisor;
        r.ol_value /= divisor;
        r.function = "HZ";
    }
    for (const SubReading& sub : subs)
        sub.value /= FrequencyDivisor(sub.unit);
}
}  // namespace

void DecodeMaxMinAvgFrame(std::string_view frame_text, Reading& r) {
    const FrameFields frame(frame_text);
    DecodeStatisticsValues(frame, r);
    DecodePackedDecimals(frame.byte(24), r);
    r.unit = frame.unitAt(25);
    r.sub1_unit = frame.unitAt(29);
    r.sub2_unit = frame.unitAt(33);
    r.sub3_unit = frame.unitAt(37);
    DecodeSubTimes(frame, 41, r);
    DecodeClock(frame, 50, r);
    NormaliseMaxMinAvgUnits(r);
}

}  // namespace md::protocol
