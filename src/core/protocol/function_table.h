// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace md::protocol {

// Function texts indexed by the function byte of a measurement frame.
inline constexpr std::array<std::string_view, 32> kFunctionTable = {
    "TEMP",      "VAC",       "VDC",     "mVDC", "RES", "CAP",      "TEMP",      "ADC",
    "mADC",      "uADC",      "4-20mA",  "mVAC", "AAC", "mAAC",     "uAAC",      "Diode",
    "HZ",        "VAC",       "RESBEEP", "",     "",    "DC+AC(V)", "DC+AC(mV)", "DC+AC(A)",
    "DC+AC(mA)", "DC+AC(uA)", "",        "",     "",    "",         "",          "HZ",
};

// The table entry for a function byte; empty for an index outside the table.
constexpr std::string_view FunctionText(unsigned index) {
    return index < kFunctionTable.size() ? kFunctionTable[index] : std::string_view{};
}

}  // namespace md::protocol
