// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/meter_clock.h"
#include "../time_zone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>

namespace md::base {

void PrintTo(const MeterClock& c, std::ostream* out) {
    *out << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute << ':'
         << c.second;
}

namespace {

struct ClockCase {
    const char* what;
    MeterClock clock;
    std::int64_t seconds;
    std::optional<MeterClock> local;
    std::optional<MeterClock> civil;
};

void PrintTo(const ClockCase& c, std::ostream* out) {
    *out << c.what;
}

// Central European time (as Europe/Berlin): summer time from 2025-03-30 02:00
// (clocks to 03:00) to 2025-10-26 03:00 (back to 02:00).
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class MeterClockAddSeconds : public testing::TestWithParam<ClockCase> {
  private:
    test::ScopedTimeZone zone_{kCentralEurope};
};

TEST_P(MeterClockAddSeconds, CountsInTheKindAsked) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(AddSeconds(c.clock, c.seconds, ClockKind::Local), c.local) << c.what;
    EXPECT_EQ(AddSeconds(c.clock, c.seconds, ClockKind::Civil), c.civil) << c.what;
}

constexpr std::int64_t kDay = 86400;

ClockCase Case(const char* what, MeterClock clock, std::int64_t seconds,
               std::optional<MeterClock> local, std::optional<MeterClock> civil) {
    return {what, clock, seconds, local, civil};
}

INSTANTIATE_TEST_SUITE_P(Table, MeterClockAddSeconds,
                         testing::Values(
                             // Away from a daylight-saving change both kinds agree.
                             Case("month end", {2025, 4, 30, 23, 0, 0}, 3600,
                                  {{2025, 5, 1, 0, 0, 0}}, {{2025, 5, 1, 0, 0, 0}}),
                             Case("year end", {2025, 12, 31, 23, 59, 59}, 1,
                                  {{2026, 1, 1, 0, 0, 0}}, {{2026, 1, 1, 0, 0, 0}}),
                             Case("into a leap day", {2024, 2, 28, 12, 0, 0}, kDay,
                                  {{2024, 2, 29, 12, 0, 0}}, {{2024, 2, 29, 12, 0, 0}}),
                             Case("back into a leap day", {2024, 3, 1, 0, 0, 10}, -20,
                                  {{2024, 2, 29, 23, 59, 50}}, {{2024, 2, 29, 23, 59, 50}}),
                             Case("no leap day", {2023, 2, 28, 12, 0, 0}, kDay,
                                  {{2023, 3, 1, 12, 0, 0}}, {{2023, 3, 1, 12, 0, 0}}),
                             // Fields out of range carry into the next larger unit.
                             Case("month 13", {2025, 13, 1, 0, 0, 0}, 0, {{2026, 1, 1, 0, 0, 0}},
                                  {{2026, 1, 1, 0, 0, 0}}),
                             Case("month 0", {2025, 0, 15, 8, 0, 0}, 0, {{2024, 12, 15, 8, 0, 0}},
                                  {{2024, 12, 15, 8, 0, 0}}),
                             Case("30 February", {2025, 2, 30, 0, 0, 0}, 0, {{2025, 3, 2, 0, 0, 0}},
                                  {{2025, 3, 2, 0, 0, 0}}),
                             Case("day 0, hour 24, second 60", {2025, 3, 0, 24, 0, 60}, 0,
                                  {{2025, 3, 1, 0, 1, 0}}, {{2025, 3, 1, 0, 1, 0}}),
                             // Clocks go forward: local time skips the hour from 02:00, civil time
                             // does not.
                             Case("seconds across 02:00 in March", {2025, 3, 30, 1, 59, 50}, 15,
                                  {{2025, 3, 30, 3, 0, 5}}, {{2025, 3, 30, 2, 0, 5}}),
                             Case("back across 03:00 in March", {2025, 3, 30, 3, 0, 5}, -15,
                                  {{2025, 3, 30, 1, 59, 50}}, {{2025, 3, 30, 2, 59, 50}}),
                             Case("a day across the March change", {2025, 3, 29, 12, 0, 0}, kDay,
                                  {{2025, 3, 30, 13, 0, 0}}, {{2025, 3, 30, 12, 0, 0}}),
                             // Clocks go back: local time passes the hour before 03:00 twice.
                             Case("two hours across 03:00 in October", {2025, 10, 26, 1, 30, 0},
                                  7200, {{2025, 10, 26, 2, 30, 0}}, {{2025, 10, 26, 3, 30, 0}}),
                             Case("a day across the October change", {2025, 10, 25, 12, 0, 0}, kDay,
                                  {{2025, 10, 26, 11, 0, 0}}, {{2025, 10, 26, 12, 0, 0}}),
                             // Beyond any calendar: none of either kind.
                             Case("a span of 10^13 seconds", {2025, 1, 1, 0, 0, 0},
                                  10'000'000'000'000, std::nullopt, std::nullopt),
                             Case("a year field of two million", {2'000'000, 1, 1, 0, 0, 0}, 0,
                                  std::nullopt, std::nullopt)));

TEST(IsLocalTime, HoldsForTheWallClockTimesOfTheZone) {
    const test::ScopedTimeZone zone{kCentralEurope};
    const std::pair<MeterClock, bool> cases[] = {
        {{2025, 3, 30, 1, 59, 59}, true},  {{2025, 3, 30, 2, 0, 0}, false},
        {{2025, 3, 30, 2, 59, 59}, false}, {{2025, 3, 30, 3, 0, 0}, true},
        {{2025, 10, 26, 2, 30, 0}, true},  // there twice
        {{2024, 2, 29, 12, 0, 0}, true},   {{2025, 2, 29, 12, 0, 0}, false},
        {{2025, 1, 1, 24, 0, 0}, false},   {{2025, 1, 1, 0, 0, 60}, false},
        {{2025, 13, 1, 0, 0, 0}, false},
    };
    for (const auto& [clock, local] : cases) {
        EXPECT_EQ(IsLocalTime(clock), local) << testing::PrintToString(clock);
    }
}

}  // namespace
}  // namespace md::base
