// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace md::test {

// Builds an archive image byte by byte, independently of the writer under test.
struct Bytes {
    std::string data;

    template <typename T>
    Bytes& num(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        data.append(raw, sizeof(T));
        return *this;
    }
    Bytes& u8(std::uint8_t v) { return num(v); }
    Bytes& u16(std::uint16_t v) { return num(v); }
    Bytes& u32(std::uint32_t v) { return num(v); }
    Bytes& raw(const std::string& bytes) {
        data += bytes;
        return *this;
    }
    // A UTF-16 text of ASCII characters in the writer's length form.
    Bytes& wide(const std::string& ascii) {
        u8(0xFF).u16(0xFFFE);
        const auto n = ascii.size();
        if (n < 0xFF) {
            u8(static_cast<std::uint8_t>(n));
        } else {
            u8(0xFF).u16(static_cast<std::uint16_t>(n));
        }
        for (char c : ascii) {
            u16(static_cast<std::uint8_t>(c));
        }
        return *this;
    }
    Bytes& empty_text() { return u8(0xFF).u16(0xFFFE).u8(0); }
    Bytes& class_header() { return u16(0xFFFF).u16(1).u16(7).raw("CObData"); }
    // A point body with ASCII texts.
    Bytes& body(double value, const std::string& unit, double aux, std::int32_t index,
                const std::string& time, const std::string& function, float ol_value) {
        num(value).wide(unit).num(aux).num(index).wide(time).wide(function).num(ol_value);
        return *this;
    }
    // The statistics block of an untouched recording.
    Bytes& initial_statistics() {
        num(0.0).num(-60000.0).empty_text().num(60000.0).empty_text().num(1.0).num(0.0);
        num(std::int32_t{0}).empty_text().empty_text().empty_text();
        return *this;
    }
};

}  // namespace md::test
