// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace md::base {

// Value of one hexadecimal digit of either case, or -1 for any other character.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends each byte as two lower-case hex digits ("%.2x").
void AppendHex(std::string& text, const std::uint8_t* data, std::size_t size);
std::string ToHex(const std::uint8_t* data, std::size_t size);

// Byte k of a hex text: characters 2k and 2k+1 read as a hexadecimal number.
// A character that is not a hex digit, or one past the end, counts as 0.
std::uint8_t HexByteAt(std::string_view text, std::size_t k);

// Bytes of a hex text: every pair of characters read as HexByteAt does.
std::vector<std::uint8_t> HexToBytes(std::string_view text);

// Bytes of a hex dump: pairs of hex digits, white space and line breaks ignored.
// Throws std::invalid_argument for any other character or an odd digit count.
std::vector<std::uint8_t> ParseHexDump(std::string_view text);

// ParseHexDump for a dump read piece by piece: a pair of digits may be split
// between two pieces.
class HexDumpParser {
  public:
    // Appends the bytes of `piece` to `bytes`; throws std::invalid_argument
    // for a character that is no hex digit or white space.
    void feed(std::string_view piece, std::vector<std::uint8_t>& bytes);
    // The dump ended: throws std::invalid_argument when a digit is left alone.
    void finish() const;

  private:
    int high_ = -1;  // the first digit of a pair, until its second comes
    std::size_t line_ = 1;
};

}  // namespace md::base
