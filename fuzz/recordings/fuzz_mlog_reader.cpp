// SPDX-License-Identifier: GPL-3.0-or-later
// The ".mLog" reader on arbitrary bytes: it either rejects them with MlogError
// or returns a recording that survives being written and read again.
#include "core/recordings/mlog_archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    md::recordings::CMyZeripDoc doc;
    try {
        doc = md::recordings::ReadMlog(bytes);
    } catch (const md::recordings::MlogError&) {
        return 0;
    }
    const std::string written = md::recordings::WriteMlog(doc);
    if (md::recordings::WriteMlog(md::recordings::ReadMlog(written)) != written) {
        std::abort();  // a recording we wrote did not read back the same
    }
    return 0;
}
