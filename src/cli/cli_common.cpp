// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_common.h"

#include "core/base/json_lines.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace md::cli {

namespace {
std::atomic<bool> g_link_left_running{false};
}  // namespace

void MarkLinkLeftRunning() {
    g_link_left_running = true;
}

bool LinkLeftRunning() {
    return g_link_left_running;
}

void EmitJsonLine(const nlohmann::json& object) {
    base::WriteJsonLine(std::cout, object);
}

void EmitOrderedJsonLine(const nlohmann::ordered_json& object) {
    base::WriteJsonLine(std::cout, object);
}

nlohmann::json JsonFloat(float value) {
    if (!std::isfinite(value)) {
        // JSON has no infinities or NaN; keep the C library's spelling as text.
        char text[32];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
        return text;
    }
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace md::cli
