// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/archive_reader.h"

#include "core/base/text_encoding.h"

namespace md::base {

void ArchiveReader::failShort(const char* what) const {
    fail(std::string("the file ends early (reading ") + what + ")", pos_);
}

}  // namespace md::base
