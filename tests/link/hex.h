// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/hex_text.h"

#include <cstdint>
#include <span>
#include <string>

namespace md::link {

inline std::string Hex(std::span<const std::uint8_t> bytes) {
    return md::base::ToHex(bytes.data(), bytes.size());
}

}  // namespace md::link
