// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/received_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace md::io {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ReceivedBytes, KeepsTheBytesInOrderAndWakesOnlyWhenEmpty) {
    ReceivedBytes received;
    const std::uint8_t bytes[] = {0x0A, 0xFF, 0x00};
    EXPECT_TRUE(received.append(bytes, 3));
    EXPECT_FALSE(received.append(bytes, 1));
    EXPECT_TRUE(received.dataArrived());
    EXPECT_EQ(received.take(), (Bytes{0x0A, 0xFF, 0x00, 0x0A}));
    EXPECT_EQ(received.take(), Bytes{});
    EXPECT_TRUE(received.append(bytes + 1, 1));
}

TEST(ReceivedBytes, EmptyReadChangesNothing) {
    ReceivedBytes received;
    EXPECT_FALSE(received.append(nullptr, 0));
    EXPECT_FALSE(received.dataArrived());
    EXPECT_EQ(received.lastDataTime(), 0);
    EXPECT_EQ(received.take(), Bytes{});
}

// Arriving data is stamped with the link's clock, which may run faster than
// real time: ten real milliseconds are at least ten link seconds at 1000x.
TEST(ReceivedBytes, DataIsStampedWithTheLinksClock) {
    const LinkClock fast = LinkClock::faster(1000);
    const std::int64_t before = fast.nowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ReceivedBytes received(fast);
    const std::uint8_t byte = 1;
    received.append(&byte, 1);
    EXPECT_GE(received.lastDataTime() - before, 10000);
    EXPECT_LE(received.lastDataTime(), fast.nowMs());
}

}  // namespace
}  // namespace md::io
