#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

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
    void need(std::size_t size, const char* what) const;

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
    std::string readText(const char* what, bool wide_only);

    std::string_view data_;
    std::size_t pos_ = 0;
};

}  // namespace md::base
