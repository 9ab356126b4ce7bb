// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace md::protocol {

// The dial plate (`dial_position`) for a unit text, or none when the unit
// leaves the dial where it is. `flag_d` of the current Reading sends every
// unit not in the table, "OSC" included, to plate 10.
std::optional<int> DialPositionForUnit(std::string_view unit, bool flag_d);

inline constexpr int kScopeDialPosition = 11;

}  // namespace md::protocol
