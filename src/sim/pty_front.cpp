// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pty_front.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace md::sim {
namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PtyFront::PtyFront() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) {
        ThrowSystemError("posix_openpt");
    }
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        const int error = errno;
        ::close(master_);
        errno = error;
        ThrowSystemError("grantpt/unlockpt");
    }
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) {
        ThrowSystemError("ptsname_r");
    }
    slave_path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) {
        ThrowSystemError("open pty slave");
    }
    termios settings{};
    if (tcgetattr(slave_, &settings) == 0) {
        cfmakeraw(&settings);
        cfsetspeed(&settings, B115200);
        tcsetattr(slave_, TCSANOW, &settings);
    }
}

PtyFront::~PtyFront() {
    if (slave_ >= 0) {
        ::close(slave_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

std::vector<std::uint8_t> PtyFront::read(int timeout_ms) {
    std::vector<std::uint8_t> bytes;
    pollfd descriptor{master_, POLLIN, 0};
    if (::poll(&descriptor, 1, timeout_ms) <= 0 || !(descriptor.revents & POLLIN)) {
        return bytes;
    }
    std::uint8_t buffer[4096];
    while (true) {
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
}

void PtyFront::write(std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(master_, bytes.data() + written, bytes.size() - written);
        if (count <= 0) {
            if (count < 0 && errno == EINTR) {
                continue;
            }
            return;  // full (no host reading) or gone
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace md::sim
