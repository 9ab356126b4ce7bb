// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/port_link.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace md::sim {

void PortLink::pointTo(const std::string& target) {
    const std::string staged = path_ + ".new";
    ::unlink(staged.c_str());
    if (::symlink(target.c_str(), staged.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "symlink " + staged);
    }
    if (std::rename(staged.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(staged.c_str());
        throw std::system_error(error, std::generic_category(), "rename to " + path_);
    }
}

void PortLink::remove() {
    ::unlink(path_.c_str());
}

}  // namespace md::sim
