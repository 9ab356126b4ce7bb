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

}  // namespace md::cli
