// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/classify_unit.h"

#include "core/protocol/unit_texts.h"

namespace md::protocol {

std::optional<int> DialPositionForUnit(std::string_view unit, bool flag_d) {
    if (unit == "uADC")
        return 1;
    if (unit == "mADC")
        return 2;
    if (unit == "ADC")
        return 3;
    if (unit == kDegreesFahrenheit || unit == kDegreesCelsius)
        return 4;
    if (unit == "VAC")
        return 5;
    if (unit == "VDC")
        return 6;
    if (unit == "mVDC" || unit == "mVAC")
        return 7;
    if (unit == kOhm || unit == kKiloOhm || unit == kMegaOhm || unit == "uF" || unit == "nF" ||
        unit == "mF") {
        return 8;
    }
    if (flag_d)
        return 10;
    if (unit == "OSC")
        return kScopeDialPosition;
    return std::nullopt;
}

}  // namespace md::protocol
