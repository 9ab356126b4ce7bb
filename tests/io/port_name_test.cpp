// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/port_name.h"

#include <gtest/gtest.h>

namespace md::io {
namespace {

TEST(PortName, NumbersAreCdcDevicesAndPathsStayPaths) {
    const auto three = ResolvePortName(" 3 ");
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->device, "/dev/ttyACM3");
    EXPECT_EQ(three->shown, "COM3");

    const auto path = ResolvePortName("/dev/pts/4");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->device, "/dev/pts/4");
    EXPECT_EQ(path->shown, "/dev/pts/4");

    for (const char* none : {"", "  ", "0", "-2"}) {
        EXPECT_FALSE(ResolvePortName(none).has_value()) << none;
    }
}

TEST(PortName, FailureMessageNamesThePortThenTheReason) {
    const PortName com7{"/dev/ttyACM7", "COM7"};
    EXPECT_EQ(OpenFailureMessage(com7, "", false), "Warning:Can't open COM7!");
    EXPECT_EQ(OpenFailureMessage(com7, "No such file or directory", false),
              "Warning:Can't open COM7!\nNo such file or directory");
    EXPECT_EQ(OpenFailureMessage(com7, "Permission denied", true, "uucp"),
              "Warning:Can't open COM7!\nPermission denied\nThis user may not use /dev/ttyACM7, "
              "which belongs to the group \"uucp\": add the user to it (sudo usermod -aG uucp "
              "$USER), then log in again.");
    EXPECT_EQ(OpenFailureMessage(com7, "Permission denied", true),
              "Warning:Can't open COM7!\nPermission denied\nThis user may not use /dev/ttyACM7: "
              "add the user to the group that owns it, then log in again.");
}

}  // namespace
}  // namespace md::io
