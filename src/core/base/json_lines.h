// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <ostream>

namespace md::base {

// Writes `object` as one line of JSON and flushes it, so that a reader of a
// pipe sees every line as soon as it is written. Text that is not UTF-8 is
// written with U+FFFD in its place instead of failing the whole line.
template <typename Json>
void WriteJsonLine(std::ostream& out, const Json& object) {
    out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
}

}  // namespace md::base
