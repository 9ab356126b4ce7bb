// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace md::protocol {

// Unit texts the decoders store in place of the meter's one-letter codes (UTF-8).
inline constexpr std::string_view kDegreesCelsius = "\u2103";     // ℃
inline constexpr std::string_view kDegreesFahrenheit = "\u2109";  // ℉
inline constexpr std::string_view kOhm = "\u03A9";                // Ω
inline constexpr std::string_view kKiloOhm = "K\u03A9";           // KΩ
inline constexpr std::string_view kMegaOhm = "M\u03A9";           // MΩ

}  // namespace md::protocol
