// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated meter's data logger against the real exchange: every frame the
// simulator builds must decode into the groups it announces.

#include "logger_fixture.h"
#include "sim/meter_scenario.h"

#include <gtest/gtest.h>

namespace md::test {
namespace {

class SimulatedLogger : public LoggerTest {
  protected:
    void exchange(std::int64_t ms) {
        const std::int64_t end = now + ms;
        while (now < end) {
            Bytes out;
            while (!events.unanswered.empty()) {
                const protocol::MeterCommand command = events.unanswered.front();
                events.unanswered.erase(events.unanswered.begin());
                scenario->onCommand(command, now, out);
            }
            scenario->tick(now, out);
            deliver(out);
            now += 10;
            download.tick(now);
        }
    }

    sim::SimulatorOptions options;
    sim::SimRandom random{7};
    std::unique_ptr<sim::MeterScenario> scenario =
        sim::MakeScenario("logger", sim::ScenarioContext{options, random});
};

TEST_F(SimulatedLogger, EveryGroupIsDownloadedWithItsAnnouncedPoints) {
    scenario->start(now);
    exchange(2000);  // live frames first
    ASSERT_TRUE(engine.downloadLogger());
    exchange(10000);

    ASSERT_EQ(events.directories.size(), 1u);
    const std::vector<logger::LoggerListData>& directory = events.directories[0];
    ASSERT_EQ(directory.size(), 4u);
    EXPECT_EQ(directory[0].record_time, "01-06-2025, 08 00 00");
    ASSERT_EQ(events.groups.size(), 4u);
    for (std::size_t g = 0; g < 4; ++g) {
        const logger::LoggerListData& entry = directory[3 - g];
        EXPECT_EQ(events.groups[g].record_address, entry.record_address);
        EXPECT_EQ(static_cast<std::int32_t>(events.groups[g].points.size()), entry.data_points);
    }
    const recordings::CObData& resistance = events.groups[2].points.at(1);
    EXPECT_EQ(resistance.function, "RES");
    EXPECT_EQ(resistance.unit, "KΩ");
    EXPECT_EQ(resistance.time, "1/6/2025 9:0:2");
    EXPECT_EQ(events.done, 1);
    EXPECT_EQ(events.commands.back(), kEndBytes);
    EXPECT_TRUE(events.messages.empty());
}

}  // namespace
}  // namespace md::test
