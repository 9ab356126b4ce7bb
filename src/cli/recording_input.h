// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/cli_common.h"
#include "core/recordings/mlog_archive.h"

#include <exception>
#include <string>

namespace md::cli {

// Opens a ".mLog" file for a command: a missing, unreadable or damaged file is
// bad input (exit status 2) with the reader's message.
inline recordings::CMyZeripDoc LoadRecordingInput(const std::string& path) {
    try {
        return recordings::LoadMlogFile(path);
    } catch (const std::exception& error) {
        throw InputError(error.what());
    }
}

}  // namespace md::cli
