#pragma once

#include "cli_common.h"
#include "recordings/mlog_archive.h"

#include <exception>
#include <string>

namespace md::cli {

// Opens a ".mLog" file for a command: a missing, unreadable or damaged file is
// bad input (exit status 2) with the reader's message.
inline CMyZeripDoc LoadRecordingInput(const std::string& path) {
    try {
        return LoadMlogFile(path);
    } catch (const std::exception& error) {
        throw InputError(error.what());
    }
}

}  // namespace md::cli
