// SPDX-License-Identifier: GPL-3.0-or-later
// The journal reader on arbitrary bytes (half-written and damaged journals):
// it either rejects them with JournalError or returns a recording that
// survives being saved and read again.
#include "core/recordings/journal.h"
#include "core/recordings/mlog_archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    md::recordings::RecoveredJournal recovered;
    try {
        recovered = md::recordings::ReadJournal(in);
    } catch (const md::recordings::JournalError&) {
        return 0;
    }
    if (recovered.points > recovered.doc.list0().size() + recovered.doc.point_lists[1].size() +
                               recovered.doc.point_lists[2].size()) {
        std::abort();  // more points counted than recovered
    }
    const std::string written = md::recordings::WriteMlog(recovered.doc);
    if (md::recordings::WriteMlog(md::recordings::ReadMlog(written)) != written) {
        std::abort();  // the recovered recording does not save and read back the same
    }
    return 0;
}
