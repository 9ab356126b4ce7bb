// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers for JSON, written one way by every command. JSON has no NaN or
// infinities: they are written as the texts "nan", "inf" and "-inf".

#include <nlohmann/json.hpp>

namespace md::base {

// A single-precision value as the shortest decimal that reads back to the
// same float: a reading of 5.2716 is written 5.2716, not 5.271633148193359.
nlohmann::json JsonNumber(float value);

// A double as the shortest decimal that reads back to it; one that holds a
// single-precision value exactly (a reading kept as a double) as that float.
nlohmann::json JsonNumber(double value);

}  // namespace md::base
