#include "link/hex_text.h"

namespace md::link {

void AppendHex(std::string& text, std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::size_t start = text.size();
    text.resize(start + 2 * bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[start + 2 * i] = kDigits[bytes[i] >> 4];
        text[start + 2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    AppendHex(text, bytes);
    return text;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::vector<std::uint8_t> HexToBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        }
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            break;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return bytes;
}

}  // namespace md::link
