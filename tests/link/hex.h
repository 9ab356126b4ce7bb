// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/hex_text.h"

#include <cstdint>
#include <span>
#include <string>

namespace md::link {

// An advertisement the dongle reports: type 0, public address
// c4:be:84:21:5a:10, RSSI -60, flags and the complete name "METER".
inline constexpr const char* kAdvertisement =
    "04ff170d0600"
    "00"
    "00"
    "105a2184bec4"
    "c4"
    "0a"
    "020106"
    "06094d45544552";

inline std::string Hex(std::span<const std::uint8_t> bytes) {
    return md::base::ToHex(bytes.data(), bytes.size());
}

}  // namespace md::link
