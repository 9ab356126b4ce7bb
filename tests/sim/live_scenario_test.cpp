// SPDX-License-Identifier: GPL-3.0-or-later
// The live scenario as the demo shows it: what the simulated meter sends must
// look like a meter, decoded through the real engine.
#include "engine_probe.h"
#include "sim/meter_scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace md::sim {
namespace {

constexpr std::int64_t kFramePeriodMs = 500;  // the default rate, 2 frames a second

struct Sent {
    std::int64_t at_ms;
    protocol::ReadingEvent event;
};

// Runs the live scenario for `seconds`, ticking once per frame, and decodes
// everything it sends.
std::vector<Sent> RunLive(int seconds, std::optional<protocol::DisplayMode> mode = std::nullopt) {
    SimulatorOptions options;
    options.mode = mode;
    SimRandom random(7);
    const auto scenario = MakeScenario("live", ScenarioContext{options, random});
    EngineProbe probe;
    std::vector<Sent> sent;
    scenario->start(0);
    for (std::int64_t now = 0; now < seconds * 1000LL; now += kFramePeriodMs) {
        Bytes out;
        scenario->tick(now, out);
        probe.feed(out);
        for (protocol::ReadingEvent& event : probe.readings) {
            sent.push_back({now, std::move(event)});
        }
        probe.readings.clear();
    }
    EXPECT_TRUE(probe.messages.empty());
    return sent;
}

// "day/month/year hour:minute:second" (24-hour clock, day first) as seconds
// since the simulated meter's clock started (2025-06-01 10:00:00).
std::int64_t MeterSeconds(const std::string& time_text) {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    EXPECT_EQ(std::sscanf(time_text.c_str(), "%d/%d/%d %d:%d:%d", &day, &month, &year, &hour,
                          &minute, &second),
              6)
        << time_text;
    EXPECT_EQ(month, 6) << time_text;
    return (day - 1) * 86400LL + hour * 3600 + minute * 60 + second - 10 * 3600;
}

// A stretch of frames of one function and mode: what the meter's statistics cover.
struct ModeRun {
    std::string function;
    protocol::DisplayMode mode;
    std::vector<const Sent*> frames;
};

std::vector<ModeRun> Runs(const std::vector<Sent>& sent) {
    std::vector<ModeRun> runs;
    for (const Sent& s : sent) {
        if (runs.empty() || runs.back().function != s.event.reading.function ||
            runs.back().mode != s.event.mode) {
            runs.push_back({s.event.reading.function, s.event.mode, {}});
        }
        runs.back().frames.push_back(&s);
    }
    return runs;
}

TEST(LiveScenario, DwellsAboutAMinuteOnEachFunctionShowingItsModes) {
    const std::vector<Sent> sent = RunLive(245);
    struct Dwell {
        std::string function;
        std::int64_t from_ms;
        std::int64_t to_ms;
        std::vector<protocol::DisplayMode> modes;
    };
    std::vector<Dwell> dwells;
    for (const Sent& s : sent) {
        if (dwells.empty() || dwells.back().function != s.event.reading.function) {
            dwells.push_back({s.event.reading.function, s.at_ms, s.at_ms, {}});
        }
        Dwell& d = dwells.back();
        d.to_ms = s.at_ms;
        if (std::find(d.modes.begin(), d.modes.end(), s.event.mode) == d.modes.end()) {
            d.modes.push_back(s.event.mode);
        }
    }
    ASSERT_EQ(dwells.size(), 5u);  // four functions, then the first again
    const std::vector<std::pair<std::string, std::vector<protocol::DisplayMode>>> expected{
        {"VDC",
         {protocol::DisplayMode::Basic, protocol::DisplayMode::MaxMinAvg,
          protocol::DisplayMode::Relative}},
        {"VAC",
         {protocol::DisplayMode::Basic, protocol::DisplayMode::MaxMinAvg,
          protocol::DisplayMode::Peak, protocol::DisplayMode::AcDual}},
        {"DC+AC(V)", {protocol::DisplayMode::DcAc}},
        {"HZ", {protocol::DisplayMode::Frequency}},
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(dwells[k].function, expected[k].first);
        EXPECT_EQ(dwells[k].modes, expected[k].second) << dwells[k].function;
        EXPECT_GE(dwells[k].to_ms - dwells[k].from_ms, 59000) << dwells[k].function;
    }
}

TEST(LiveScenario, EveryFrameIsStampedWithTheMeterClockOfItsMoment) {
    for (const Sent& s : RunLive(245)) {
        EXPECT_EQ(MeterSeconds(s.event.time_text), s.at_ms / 1000)
            << protocol::DisplayModeName(s.event.mode) << " " << s.event.time_text;
    }
}

TEST(LiveScenario, StatisticsCoverTheValuesSentSinceTheModeWasChosen) {
    int checked_runs = 0;
    const std::vector<Sent> sent = RunLive(245);
    for (const ModeRun& run : Runs(sent)) {
        if (run.mode != protocol::DisplayMode::MaxMinAvg &&
            run.mode != protocol::DisplayMode::Peak) {
            continue;
        }
        ++checked_runs;
        const std::int64_t start_s = run.frames.front()->at_ms / 1000;
        float highest = -1e30f;
        float lowest = 1e30f;
        double sum = 0;
        int count = 0;
        for (const Sent* s : run.frames) {
            const protocol::Reading& r = s->event.reading;
            highest = std::max(highest, r.value);
            lowest = std::min(lowest, r.value);
            sum += r.value;
            ++count;
            SCOPED_TRACE(run.function + " " + protocol::DisplayModeName(run.mode) + " " +
                         s->event.time_text);
            EXPECT_NEAR(r.sub3_value, sum / count, 1e-3 * std::fabs(sum / count));
            if (run.mode == protocol::DisplayMode::MaxMinAvg) {
                EXPECT_FLOAT_EQ(r.sub1_value, highest);
                EXPECT_FLOAT_EQ(r.sub2_value, lowest);
            } else {
                // Peaks of the sine whose RMS value is shown: ±√2 times the largest.
                EXPECT_NEAR(r.sub1_value, highest * std::sqrt(2.0f), 0.01 * highest);
                EXPECT_NEAR(r.sub2_value, -highest * std::sqrt(2.0f), 0.01 * highest);
            }
            // The third time stamp is the time since the statistics started;
            // the maximum and minimum were reached within it.
            const std::int64_t elapsed_s = s->at_ms / 1000 - start_s;
            EXPECT_EQ(r.sub3_hour * 3600 + r.sub3_minute * 60 + r.sub3_second, elapsed_s);
            EXPECT_LE(r.sub1_time, r.sub3_time);
            EXPECT_LE(r.sub2_time, r.sub3_time);
        }
    }
    EXPECT_EQ(checked_runs, 3);  // MaxMinAvg on VDC and on VAC, Peak on VAC
}

TEST(LiveScenario, AHeldModeStaysOnItsFunction) {
    const std::vector<Sent> sent = RunLive(130, protocol::DisplayMode::Peak);
    ASSERT_FALSE(sent.empty());
    for (const Sent& s : sent) {
        EXPECT_EQ(s.event.mode, protocol::DisplayMode::Peak);
        EXPECT_EQ(s.event.reading.function, "VAC");
    }
    EXPECT_EQ(Runs(sent).size(), 1u);
}

}  // namespace
}  // namespace md::sim
