#include "protocol/frame_fields.h"
#include "protocol/function_table.h"
#include "protocol/mode_decoders.h"
#include "protocol/unit_texts.h"

namespace md {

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
    r.function = FunctionText(frame.byte(2));
    DecodeFlags(frame.byte(3), r);
    r.value = frame.floatAt(4);
    r.sub1_value = frame.floatAt(8);
    r.sub2_value = frame.floatAt(12);
    r.sub3_value = frame.floatAt(16);
    r.ol_value = frame.floatAt(20);
    const std::uint8_t packed = frame.byte(24);
    r.decimals = PackedDecimals(packed, 0);
    r.sub1_decimals = PackedDecimals(packed, 1);
    r.sub2_decimals = PackedDecimals(packed, 2);
    r.sub3_decimals = PackedDecimals(packed, 3);
    r.unit = frame.unitAt(25);
    r.sub1_unit = frame.unitAt(29);
    r.sub2_unit = frame.unitAt(33);
    r.sub3_unit = frame.unitAt(37);
    r.sub1_time = frame.timeStampAt(41);
    r.sub2_time = frame.timeStampAt(44);
    r.sub3_time = frame.timeStampAt(47);
    r.sub3_hour = frame.bcdAt(47);
    r.sub3_minute = frame.bcdAt(48);
    r.sub3_second = frame.bcdAt(49);
    DecodeClock(frame, 50, r);
    NormaliseMaxMinAvgUnits(r);
}

}  // namespace md
