#include "io/receive_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace md::io {
namespace {

TEST(ReceiveText, AppendsLowerCaseHexPairsAndWakesOnlyWhenEmpty) {
    ReceiveText text;
    const std::uint8_t bytes[] = {0x0A, 0xFF, 0x00};
    EXPECT_TRUE(text.append(bytes, 3));
    EXPECT_FALSE(text.append(bytes, 1));
    EXPECT_TRUE(text.data_arrived());
    EXPECT_EQ(text.take(), "0aff000a");
    EXPECT_EQ(text.take(), "");
    EXPECT_TRUE(text.append(bytes + 1, 1));
}

TEST(ReceiveText, EmptyReadChangesNothing) {
    ReceiveText text;
    EXPECT_FALSE(text.append(nullptr, 0));
    EXPECT_FALSE(text.data_arrived());
    EXPECT_EQ(text.last_data_time(), 0);
    EXPECT_EQ(text.take(), "");
}

// Arriving data is stamped with the link's clock, which may run faster than
// real time: ten real milliseconds are at least ten link seconds at 1000x.
TEST(ReceiveText, DataIsStampedWithTheLinksClock) {
    const LinkClock fast = LinkClock::Faster(1000);
    const std::int64_t before = fast.nowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ReceiveText text(fast);
    const std::uint8_t byte = 1;
    text.append(&byte, 1);
    EXPECT_GE(text.last_data_time() - before, 10000);
    EXPECT_LE(text.last_data_time(), fast.nowMs());
}

}  // namespace
}  // namespace md::io
