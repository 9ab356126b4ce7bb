// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/temporary_name.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace md::base {

std::string TemporaryNameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::string name = ".meterdesk-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1)) + ".part";
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? name : (folder / name).string();
}

}  // namespace md::base
