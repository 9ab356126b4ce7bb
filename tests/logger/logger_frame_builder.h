// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Logger frames as the meter sends them, built byte by byte for the tests.

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace md::test {

using Bytes = std::vector<std::uint8_t>;

struct Clock {  // BCD bytes
    std::uint8_t year = 0x20, month = 0x07, day = 0x14, hour = 0x09, minute = 0x30, second = 0x05;
};

inline void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline Bytes DirectoryEntry(std::uint8_t address, std::uint8_t count, std::uint8_t function,
                            Clock c = {}, std::uint32_t interval = 2, std::uint32_t points = 3) {
    Bytes out{0xA0,    0xAA,  address, count,    function, c.year,
              c.month, c.day, c.hour,  c.minute, c.second};
    PutU32(out, interval);
    PutU32(out, 0);
    PutU32(out, points);
    out.insert(out.end(), 3, 0x00);
    return out;
}

inline Bytes GroupHeader(std::uint8_t function, std::uint16_t block_count, Clock c = {},
                         std::uint32_t aux = 2) {
    Bytes out{0xA0, 0xA8, function, c.year, c.month, c.day, c.hour, c.minute, c.second};
    PutU32(out, aux);
    PutU32(out, 7);
    PutU32(out, 9);
    out.push_back(static_cast<std::uint8_t>(block_count));
    out.push_back(static_cast<std::uint8_t>(block_count >> 8));
    out.insert(out.end(), 3, 0x00);
    return out;
}

struct Record {
    float value = 0;
    std::int32_t offset_s = 0;
};

inline Bytes DataBlock(std::uint8_t number, const std::vector<Record>& records) {
    Bytes out{0xA0, 0xA9, static_cast<std::uint8_t>(records.size()), number, 0x00};
    for (const Record& r : records) {
        PutU32(out, std::bit_cast<std::uint32_t>(r.value));
        PutU32(out, std::bit_cast<std::uint32_t>(r.offset_s));
    }
    out.insert(out.end(), {0x00, 0x00, 0xA1});
    return out;
}

inline Bytes Concat(std::vector<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace md::test
