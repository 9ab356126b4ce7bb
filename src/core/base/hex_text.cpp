// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/hex_text.h"

#include <stdexcept>

namespace md::base {

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";

int DigitOrZero(std::string_view text, std::size_t index) {
    if (index >= text.size())
        return 0;
    const int digit = HexDigitValue(text[index]);
    return digit < 0 ? 0 : digit;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

void AppendHex(std::string& text, const std::uint8_t* data, std::size_t size) {
    const std::size_t start = text.size();
    text.resize(start + 2 * size);
    char* out = text.data() + start;
    for (std::size_t k = 0; k < size; ++k) {
        *out++ = kHexDigits[data[k] >> 4];
        *out++ = kHexDigits[data[k] & 0x0f];
    }
}

std::string ToHex(const std::uint8_t* data, std::size_t size) {
    std::string text;
    AppendHex(text, data, size);
    return text;
}

std::uint8_t HexByteAt(std::string_view text, std::size_t k) {
    return static_cast<std::uint8_t>(DigitOrZero(text, 2 * k) << 4 | DigitOrZero(text, 2 * k + 1));
}

std::vector<std::uint8_t> HexToBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = HexByteAt(text, k);
    return bytes;
}

void HexDumpParser::feed(std::string_view piece, std::vector<std::uint8_t>& bytes) {
    for (const char c : piece) {
        if (c == '\n')
            ++line_;
        if (IsWhiteSpace(c))
            continue;
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            throw std::invalid_argument("line " + std::to_string(line_) +
                                        ": not a hexadecimal digit: '" + std::string(1, c) + "'");
        }
        if (high_ < 0) {
            high_ = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high_ << 4 | digit));
            high_ = -1;
        }
    }
}

void HexDumpParser::finish() const {
    if (high_ >= 0)
        throw std::invalid_argument("odd number of hexadecimal digits");
}

std::vector<std::uint8_t> ParseHexDump(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    HexDumpParser parser;
    parser.feed(text, bytes);
    parser.finish();
    return bytes;
}

}  // namespace md::base
