// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/json_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace md::base {
namespace {

nlohmann::json NotANumberText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value > 0 ? "inf" : "-inf";
}

}  // namespace

nlohmann::json JsonNumber(float value) {
    if (!std::isfinite(value)) {
        return NotANumberText(value);
    }
    // The float's shortest text, read as the double JSON holds: written out
    // again, that double's shortest text is the same digits.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

nlohmann::json JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return NotANumberText(value);
    }
    const auto narrow = static_cast<float>(value);
    if (static_cast<double>(narrow) == value) {
        return JsonNumber(narrow);
    }
    return value;
}

}  // namespace md::base
