// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/json_numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace md::base {
namespace {

// One form for every number a command writes: a reading with the digits of
// its float, also when it was kept as a double; other doubles as they are;
// NaN and infinities as one spelling of text.
TEST(JsonNumbers, EveryNumberHasOneForm) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::pair<nlohmann::json, const char*> cases[] = {
        {JsonNumber(5.2716f), "5.2716"},
        {JsonNumber(static_cast<double>(5.2716f)), "5.2716"},
        {JsonNumber(1.234f), "1.234"},
        {JsonNumber(0.1), "0.1"},  // a double that is no float keeps its digits
        {JsonNumber(600.0f), "600.0"},
        {JsonNumber(kNan), "\"nan\""},
        {JsonNumber(-kNan), "\"nan\""},
        {JsonNumber(static_cast<double>(kNan)), "\"nan\""},
        {JsonNumber(kInf), "\"inf\""},
        {JsonNumber(-static_cast<double>(kInf)), "\"-inf\""},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(number.dump(), text);
    }
}

}  // namespace
}  // namespace md::base
