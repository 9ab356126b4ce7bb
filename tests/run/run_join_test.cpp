// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/run_join.h"

#include "run_points.h"

#include <gtest/gtest.h>

namespace md::run {
namespace {

recordings::CMyZeripDoc Recording(std::int64_t first_second, int points, const std::string& unit) {
    recordings::CMyZeripDoc doc;
    for (int i = 0; i < points; ++i) {
        doc.list0().push_back(PointAt(first_second + i, first_second + i, unit));
    }
    return doc;
}

TEST(JoinRecordings, OrdersTheRecordingsByTheirFirstPoint) {
    const recordings::CMyZeripDoc late = Recording(100, 3, "V");
    const recordings::CMyZeripDoc early = Recording(0, 2, "V");
    const recordings::CMyZeripDoc middle = Recording(50, 1, "V");
    const auto [run, left_out] =
        JoinRecordings({{"late.mLog", &late}, {"early.mLog", &early}, {"middle.mLog", &middle}});
    EXPECT_TRUE(left_out.empty());
    ASSERT_EQ(run.sources().size(), 3u);
    EXPECT_EQ(run.sources()[0].name, "early.mLog");
    EXPECT_EQ(run.sources()[1].name, "middle.mLog");
    EXPECT_EQ(run.sources()[2].name, "late.mLog");
    ASSERT_EQ(run.size(), 6u);
    const double values[] = {0, 1, 50, 100, 101, 102};
    for (std::size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(run.store().value(i), values[i]) << i;
    }
    EXPECT_EQ(run.originOf(4).source, 2u);
    EXPECT_EQ(run.originOf(4).point_number, 2u);
    EXPECT_EQ(run.store().flags(2) & kBreakBefore, kBreakBefore) << "49 s without points";
}

TEST(JoinRecordings, RefusesASetThatIsNoRunNamingTheFile) {
    const recordings::CMyZeripDoc volts = Recording(0, 2, "V");
    const recordings::CMyZeripDoc millivolts = Recording(10, 2, "mV");
    const recordings::CMyZeripDoc hertz = Recording(20, 2, "HZ");
    const recordings::CMyZeripDoc kilohertz = Recording(30, 2, "KHZ");
    const recordings::CMyZeripDoc ohms = Recording(40, 2, "Ω");
    const recordings::CMyZeripDoc later_volts = Recording(50, 2, "V");
    const recordings::CMyZeripDoc empty;
    struct Case {
        std::vector<NamedRecording> set;
        std::string message;
    };
    const Case cases[] = {
        {{{"a.mLog", &volts}, {"e.mLog", &empty}}, "e.mLog holds no points"},
        {{{"o.mLog", &ohms},
          {"a.mLog", &volts},
          {"b.mLog", &millivolts},
          {"c.mLog", &hertz},
          {"d.mLog", &kilohertz}},
         "o.mLog records Ω, which cannot share the graph with V, mV, HZ, KHZ: a run shows at "
         "most 4 units, each on its own scale"},
    };
    for (const Case& c : cases) {
        try {
            JoinRecordings(c.set);
            ADD_FAILURE() << c.message;
        } catch (const JoinError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    EXPECT_EQ(JoinRecordings({{"a.mLog", &volts},
                              {"b.mLog", &millivolts},
                              {"c.mLog", &hertz},
                              {"d.mLog", &kilohertz},
                              {"a2.mLog", &later_volts}})
                  .run.size(),
              10u)
        << "a unit the run already shows fits";
}

// A recording that begins before the run so far has ended would draw the line
// back in time: it is left out and named with the one it overlaps. One that
// begins as the last ends (the same second) continues the run.
TEST(JoinRecordings, LeavesOutARecordingThatOverlapsTheRunInTime) {
    const recordings::CMyZeripDoc night = Recording(0, 100, "V");
    const recordings::CMyZeripDoc inside = Recording(40, 10, "V");
    const recordings::CMyZeripDoc straddling = Recording(90, 20, "V");
    const recordings::CMyZeripDoc next = Recording(99, 5, "V");
    const auto [run, left_out] = JoinRecordings({{"inside.mLog", &inside},
                                                 {"night.mLog", &night},
                                                 {"straddling.mLog", &straddling},
                                                 {"next.mLog", &next}});
    ASSERT_EQ(left_out.size(), 2u);
    EXPECT_EQ(left_out[0].name, "inside.mLog");
    EXPECT_EQ(left_out[0].overlaps, "night.mLog");
    EXPECT_EQ(left_out[1].name, "straddling.mLog");
    ASSERT_EQ(run.sources().size(), 2u);
    EXPECT_EQ(run.sources()[1].name, "next.mLog");
    for (std::size_t i = 1; i < run.size(); ++i) {
        EXPECT_GE(run.store().time(i), run.store().time(i - 1)) << i;
    }
}

}  // namespace
}  // namespace md::run
