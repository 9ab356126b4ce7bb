// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/port_presence.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace md::io {
namespace {

// A read error is not taken for a port that went while the port is fine: an
// open pseudo-terminal is there; hung up (its other side closed, as a USB
// adapter unplugged is) or with its device file gone, it is not.
TEST(PortPresence, APortIsGoneOnlyWhenItIsHungUpOrItsDeviceWent) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString device = QString::fromLocal8Bit(::ptsname(master));
    const int port = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(port, 0);

    char byte = 0;
    EXPECT_LT(::read(port, &byte, 1), 1);  // nothing to read: the empty read Qt reports
    EXPECT_TRUE(PortStillThere(port, device));
    EXPECT_FALSE(PortStillThere(port, QStringLiteral("/dev/no-such-port")));

    ::close(master);  // the other side goes
    EXPECT_FALSE(PortStillThere(port, device));
    ::close(port);
    EXPECT_FALSE(PortStillThere(-1, device));
}

}  // namespace
}  // namespace md::io
