#include "io/receive_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace md::io
