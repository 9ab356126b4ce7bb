// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace md::base {

// Texts inside the program are UTF-8; files hold UTF-16 or, in old files,
// single-byte Windows-1252 text. Malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::string Windows1252ToUtf8(std::string_view text);

// Appends `byte` read as a Latin-1 character to `text`, as UTF-8: whatever
// bytes a device sends, every consumer (JSON, Qt) receives valid text.
void AppendLatin1(std::string& text, std::uint8_t byte);

// Appends `text` as UTF-16 little-endian code units to `out`.
void AppendUtf16Le(std::string& out, std::u16string_view text);

}  // namespace md::base
