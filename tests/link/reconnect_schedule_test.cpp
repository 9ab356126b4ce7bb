// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/reconnect_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace md::link {
namespace {

// The times at which attempts fall due when none of them brings data back.
std::vector<std::int64_t> AttemptTimes(ReconnectSchedule& schedule, std::int64_t until_ms) {
    std::vector<std::int64_t> times;
    for (std::int64_t now = 0; now <= until_ms; now += 100) {
        if (schedule.tick(now)) {
            times.push_back(now);
        }
    }
    return times;
}

TEST(ReconnectSchedule, PausesGrowThenStayAtThirtySeconds) {
    ReconnectSchedule schedule;
    schedule.onLost(0);
    const std::int64_t attempt = ReconnectSchedule::kAttemptMs;
    // Attempt n starts after attempt n-1's time and the pause before n.
    std::vector<std::int64_t> expected{1000};
    for (std::int64_t pause : {2000, 5000, 10000, 30000, 30000}) {
        expected.push_back(expected.back() + attempt + pause);
    }
    EXPECT_EQ(AttemptTimes(schedule, expected.back()), expected);
    EXPECT_EQ(schedule.attempts(), 6);
}

TEST(ReconnectSchedule, DataEndsTheAttemptsAndTheNextLossStartsAfresh) {
    ReconnectSchedule schedule;
    EXPECT_FALSE(schedule.onData()) << "no attempts were running";
    schedule.onLost(0);
    ASSERT_EQ(schedule.tick(1000), 1);
    schedule.onLost(2000);  // a second report of the same loss changes nothing
    EXPECT_FALSE(schedule.tick(2000 + 1000));
    EXPECT_TRUE(schedule.onData());
    EXPECT_FALSE(schedule.reconnecting());
    schedule.onLost(50000);
    EXPECT_FALSE(schedule.tick(50900));
    EXPECT_EQ(schedule.tick(51000), 1);
}

TEST(ReconnectSchedule, AnAttemptWhosePortIsAwayIsFollowedAfterThePauseAlone) {
    ReconnectSchedule schedule;
    schedule.onLost(0);
    ASSERT_EQ(schedule.tick(1000), 1);
    schedule.onAttemptFailed(1000);
    EXPECT_FALSE(schedule.tick(2900));
    EXPECT_EQ(schedule.tick(3000), 2);
    // One that got the port takes its whole time before the next pause.
    EXPECT_FALSE(schedule.tick(3000 + ReconnectSchedule::kAttemptMs + 4900));
    EXPECT_EQ(schedule.tick(3000 + ReconnectSchedule::kAttemptMs + 5000), 3);
}

TEST(ReconnectSchedule, SwitchedOffItNeverAttempts) {
    ReconnectSchedule schedule;
    schedule.onLost(0);
    schedule.setEnabled(false);
    EXPECT_TRUE(AttemptTimes(schedule, 100000).empty());
    schedule.onLost(0);
    EXPECT_FALSE(schedule.reconnecting());
}

}  // namespace
}  // namespace md::link
