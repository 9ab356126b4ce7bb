// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/link_watchdog.h"

#include <gtest/gtest.h>

namespace md::link {
namespace {

// Ticks the watchdog every 100 ms from `from` to `to` and collects what the
// one-second checks decided.
struct CheckTally {
    int checks = 0;
    int lost = 0;
    int no_signal = 0;
    int first_no_signal = 0;
    int transfer_cleared = 0;
};

CheckTally TickThrough(LinkWatchdog& watchdog, std::int64_t from, std::int64_t to,
                       bool transfer_mode) {
    CheckTally run;
    for (std::int64_t t = from; t <= to; t += 100) {
        const LinkWatchdog::Outcome outcome = watchdog.tick(t, transfer_mode);
        run.checks += outcome.checked;
        run.lost += outcome.lost;
        run.no_signal += outcome.no_signal;
        run.first_no_signal += outcome.first_no_signal;
        run.transfer_cleared += outcome.transfer_mode_cleared;
    }
    return run;
}

TEST(LinkWatchdog, ChecksOncePerSecondOnlyAfterStart) {
    LinkWatchdog watchdog;
    EXPECT_EQ(TickThrough(watchdog, 0, 5000, false).checks, 0);
    watchdog.start(5000);
    watchdog.onData(5000);
    EXPECT_EQ(TickThrough(watchdog, 5000, 8000, false).checks, 3);
}

TEST(LinkWatchdog, MoreThanThreeSecondsOfSilenceIsALossReportedOnce) {
    LinkWatchdog watchdog;
    watchdog.start(0);
    watchdog.onData(0);
    const CheckTally quiet = TickThrough(watchdog, 0, 3000, false);
    EXPECT_EQ(quiet.no_signal, 0);
    EXPECT_TRUE(watchdog.receiving());

    const CheckTally silent = TickThrough(watchdog, 3100, 8000, false);
    EXPECT_EQ(silent.lost, 1);
    EXPECT_EQ(silent.first_no_signal, 1);
    EXPECT_EQ(silent.no_signal, 5);  // the handling runs at every check
    EXPECT_FALSE(watchdog.receiving());
    EXPECT_EQ(watchdog.noSignalCount(), 5);
}

TEST(LinkWatchdog, OnlyTheFirstLossSinceStartUpChangesTheDisplay) {
    LinkWatchdog watchdog;
    watchdog.start(0);
    watchdog.onData(0);
    EXPECT_EQ(TickThrough(watchdog, 0, 5000, false).first_no_signal, 1);
    watchdog.onData(5000);
    EXPECT_TRUE(watchdog.receiving());
    const CheckTally second = TickThrough(watchdog, 5100, 10000, false);
    EXPECT_EQ(second.lost, 1);
    EXPECT_EQ(second.first_no_signal, 0);
}

TEST(LinkWatchdog, BulkTransferToleratesTwentySecondsThenClearsIt) {
    LinkWatchdog watchdog;
    watchdog.start(0);
    watchdog.onData(0);
    const CheckTally tolerated = TickThrough(watchdog, 0, 20000, true);
    EXPECT_EQ(tolerated.no_signal + tolerated.lost + tolerated.transfer_cleared, 0);
    EXPECT_TRUE(watchdog.receiving());

    const LinkWatchdog::Outcome timeout = watchdog.tick(21000, true);
    EXPECT_TRUE(timeout.transfer_mode_cleared);
    EXPECT_TRUE(timeout.lost);
    EXPECT_FALSE(timeout.no_signal);
    EXPECT_EQ(watchdog.noSignalCount(), 0);
}

}  // namespace
}  // namespace md::link
