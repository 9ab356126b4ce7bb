#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace md::link {

// Appends each byte as two lower-case hex digits ("%.2x"), oldest first.
void AppendHex(std::string& text, std::span<const std::uint8_t> bytes);
std::string ToHex(std::span<const std::uint8_t> bytes);

// Value of one hex digit (either case), or -1.
int HexDigitValue(char c);

// The bytes of a text of hex digit pairs. Whitespace is skipped; reading stops
// at the first character that is not a hex digit or at an unpaired last digit.
std::vector<std::uint8_t> HexToBytes(std::string_view text);

}  // namespace md::link
