// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/temporary_name.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace md::base {

// Two 32-bit random values give 16 hexadecimal digits, which fill the 17-byte buffer with the
// terminator. A path without a folder yields the bare name, relative to the current directory.
std::string TemporaryNameBeside(const std::string& path) {
    std::random_device source;
    char random[17];
    std::snprintf(random, sizeof random, "%08x%08x", source(), source());
    const std::string name =
        ".meterdesk-" + std::to_string(::getpid()) + "-" + std::string(random) + ".part";
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? name : (folder / name).string();
}

}  // namespace md::base
