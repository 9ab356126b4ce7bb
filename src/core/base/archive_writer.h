// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/base/text_encoding.h"

namespace md::base {

static_assert(std::endian::native == std::endian::little, "the archive code assumes little-endian");

// Writes the primitives of the object archives that ".mLog" recordings and
// ".osc" captures are: little-endian numbers, counts, and texts always as
// UTF-16 (FF, FFFE, then the length in its growing forms and the code units).
class ArchiveWriter {
  public:
    explicit ArchiveWriter(std::size_t expected = 0) { out_.reserve(expected); }

    template <typename T>
    void number(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }

    // A count: uint16, or FFFF followed by a uint32 from 0xFFFF on.
    void count(std::size_t n) {
        if (n < 0xFFFF) {
            number<std::uint16_t>(static_cast<std::uint16_t>(n));
        } else {
            number<std::uint16_t>(0xFFFF);
            number<std::uint32_t>(static_cast<std::uint32_t>(n));
        }
    }

    void text(const std::string& utf8) {
        const std::u16string text = Utf8ToUtf16(utf8);
        const std::uint64_t length = text.size();
        number<std::uint8_t>(0xFF);
        number<std::uint16_t>(0xFFFE);
        if (length < 0xFF) {
            number<std::uint8_t>(static_cast<std::uint8_t>(length));
        } else {
            number<std::uint8_t>(0xFF);
            if (length < 0xFFFE) {
                number<std::uint16_t>(static_cast<std::uint16_t>(length));
            } else {
                number<std::uint16_t>(0xFFFF);
                if (length < 0xFFFFFFFF) {
                    number<std::uint32_t>(static_cast<std::uint32_t>(length));
                } else {
                    number<std::uint32_t>(0xFFFFFFFF);
                    number<std::uint64_t>(length);
                }
            }
        }
        AppendUtf16Le(out_, text);
    }

    // Raw bytes, such as a class name.
    void bytes(std::string_view bytes) { out_.append(bytes); }

    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

}  // namespace md::base
