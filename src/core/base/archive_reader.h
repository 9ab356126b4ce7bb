// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/base/text_encoding.h"

namespace md::base {

static_assert(std::endian::native == std::endian::little, "the archive code assumes little-endian");

// A malformed archive: the text says what was being read, `at()` is the byte
// where that item starts. Each file format turns it into its own error.
class ArchiveReadError : public std::runtime_error {
  public:
    ArchiveReadError(const std::string& what, std::size_t at) : std::runtime_error(what), at_(at) {}
    std::size_t at() const { return at_; }

  private:
    std::size_t at_;
};

// Reads the primitives that ArchiveWriter writes: little-endian numbers,
// counts and texts in every length form the archives use. Nothing is read
// past the end: a short or malformed item throws ArchiveReadError.
class ArchiveReader {
  public:
    explicit ArchiveReader(std::string_view data) : data_(data) {}

    std::size_t offset() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }

    [[noreturn]] void fail(const std::string& what, std::size_t at) const {
        throw ArchiveReadError(what, at);
    }
    // Fails unless `size` more bytes are there; `what` names the item.
    // Inline: a recording's reader asks this for every field of every point.
    void need(std::size_t size, const char* what) const {
        if (remaining() < size) {
            failShort(what);
        }
    }

    template <typename T>
    T number(const char* what) {
        need(sizeof(T), what);
        T value;
        std::memcpy(&value, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    // `size` bytes as they are.
    std::string_view bytes(std::size_t size, const char* what);
    // A count: uint16, or FFFF followed by a uint32.
    std::uint64_t count(const char* what);
    // A text as UTF-8, stored either as single-byte Windows-1252 or, after
    // FF FFFE, as UTF-16; its length in the growing forms (uint8, FF + uint16,
    // FFFF + uint32, FFFFFFFF + uint64).
    std::string text(const char* what);
    // A text that must be stored as UTF-16.
    std::string wideText(const char* what);
    // Fails when bytes are left after the last item.
    void expectEnd(const char* after) const;

  private:
    [[noreturn]] void failShort(const char* what) const;
    std::string readText(const char* what, bool wide_only);

    std::string_view data_;
    std::size_t pos_ = 0;
};

// Defined here so that a reader of many small items (a recording's points)
// pays no call per item.

inline std::string_view ArchiveReader::bytes(std::size_t size, const char* what) {
    need(size, what);
    const std::string_view raw = data_.substr(pos_, size);
    pos_ += size;
    return raw;
}

inline std::uint64_t ArchiveReader::count(const char* what) {
    std::uint64_t n = number<std::uint16_t>(what);
    if (n == 0xFFFF) {
        n = number<std::uint32_t>(what);
    }
    return n;
}

inline std::string ArchiveReader::text(const char* what) {
    return readText(what, false);
}

inline std::string ArchiveReader::wideText(const char* what) {
    return readText(what, true);
}

inline std::string ArchiveReader::readText(const char* what, bool wide_only) {
    const std::size_t at = pos_;
    bool wide = false;
    std::uint64_t length = number<std::uint8_t>(what);
    if (length == 0xFF) {
        std::uint64_t word = number<std::uint16_t>(what);
        if (word == 0xFFFE) {
            wide = true;
            length = number<std::uint8_t>(what);
            if (length == 0xFF) {
                word = number<std::uint16_t>(what);
            }
        }
        if (length == 0xFF) {
            length = word;
            if (word == 0xFFFF) {
                length = number<std::uint32_t>(what);
                if (length == 0xFFFFFFFF) {
                    length = number<std::uint64_t>(what);
                }
            }
        }
    }
    if (wide_only && !wide) {
        fail(std::string("text ") + what + " is not a UTF-16 text", at);
    }
    const std::uint64_t unit_size = wide ? 2 : 1;
    if (length > remaining() / unit_size) {
        fail(std::string("length ") + std::to_string(length) + " of text " + what +
                 " is more than the remaining " + std::to_string(remaining()) + " bytes",
             at);
    }
    const std::string_view raw = bytes(static_cast<std::size_t>(length * unit_size), what);
    if (!wide) {
        return Windows1252ToUtf8(raw);
    }
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                         (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
    }
    return Utf16ToUtf8(units);
}

inline void ArchiveReader::expectEnd(const char* after) const {
    if (remaining() != 0) {
        fail(std::string("unexpected data after ") + after, pos_);
    }
}

}  // namespace md::base
