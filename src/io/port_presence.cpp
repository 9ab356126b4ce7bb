// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/port_presence.h"

#include <QFile>

#include <poll.h>
#include <termios.h>

namespace md::io {

bool PortStillThere(int fd, const QString& device) {
    if (fd < 0 || !QFile::exists(device)) {
        return false;
    }
    pollfd state{fd, POLLIN, 0};
    if (::poll(&state, 1, 0) < 0 || (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return false;
    }
    termios settings{};
    return ::tcgetattr(fd, &settings) == 0;
}

}  // namespace md::io
