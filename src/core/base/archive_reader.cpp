#include "core/base/archive_reader.h"

#include "core/base/text_encoding.h"

namespace md::base {

void ArchiveReader::need(std::size_t size, const char* what) const {
    if (remaining() < size) {
        fail(std::string("the file ends early (reading ") + what + ")", pos_);
    }
}

std::string_view ArchiveReader::bytes(std::size_t size, const char* what) {
    need(size, what);
    const std::string_view raw = data_.substr(pos_, size);
    pos_ += size;
    return raw;
}

std::uint64_t ArchiveReader::count(const char* what) {
    std::uint64_t n = number<std::uint16_t>(what);
    if (n == 0xFFFF) {
        n = number<std::uint32_t>(what);
    }
    return n;
}

std::string ArchiveReader::text(const char* what) {
    return readText(what, false);
}

std::string ArchiveReader::wideText(const char* what) {
    return readText(what, true);
}

std::string ArchiveReader::readText(const char* what, bool wide_only) {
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

void ArchiveReader::expectEnd(const char* after) const {
    if (remaining() != 0) {
        fail(std::string("unexpected data after ") + after, pos_);
    }
}

}  // namespace md::base
