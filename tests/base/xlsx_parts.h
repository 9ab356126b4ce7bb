// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads the parts of a small ".xlsx" package (a zip archive) so that tests can
// look at the sheet XML. Only what libxlsxwriter writes is needed: stored or
// deflated entries found through the central directory.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace md::xlsx_test {

inline std::map<std::string, std::string> ReadZipParts(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(zip.at(at)) |
                                          static_cast<std::uint8_t>(zip.at(at + 1)) << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };

    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos)
        throw std::runtime_error("not a zip archive: " + path);
    std::size_t entry = u32(end + 16);
    std::map<std::string, std::string> parts;
    for (std::uint32_t n = u16(end + 10); n > 0; --n) {
        const std::uint32_t method = u16(entry + 10);
        const std::uint32_t packed = u32(entry + 20);
        const std::uint32_t size = u32(entry + 24);
        const std::uint32_t name_length = u16(entry + 28);
        const std::string name = zip.substr(entry + 46, name_length);
        const std::size_t local = u32(entry + 42);
        const std::size_t data = local + 30 + u16(local + 26) + u16(local + 28);
        std::string content(size, '\0');
        if (method == 0) {
            content = zip.substr(data, size);
        } else {
            z_stream stream{};
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef*>(content.data());
            stream.avail_out = size;
            const int result = inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            if (result != Z_STREAM_END)
                throw std::runtime_error("cannot inflate " + name);
        }
        parts[name] = content;
        entry += 46 + name_length + u16(entry + 30) + u16(entry + 32);
    }
    return parts;
}

}  // namespace md::xlsx_test
