// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace md::io {

// Whether the serial port open on `fd` (the device at `device`) is still
// there. QSerialPort reports an empty read() as a read error, with whatever
// errno an earlier call left (often "Inappropriate ioctl for device"), so a
// read error alone does not tell that the port went. A port that did go, a
// USB adapter unplugged or a pseudo-terminal whose other side closed, is hung
// up: poll() reports POLLHUP or POLLERR, its terminal settings cannot be
// read, and a USB adapter's device file disappears.
bool PortStillThere(int fd, const QString& device);

}  // namespace md::io
