// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the protocol engine: a long stream of live frames of all seven
// display modes, delivered in 20-byte BLE notifications.
#include "core/events/engine_event.h"
#include "core/protocol/meter_engine.h"
#include "frame_builder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace md {
namespace {

std::vector<std::uint8_t> MixedLiveStream(std::size_t rounds) {
    std::vector<std::uint8_t> stream;
    for (std::size_t round = 0; round < rounds; ++round) {
        for (int n = 0; n < 7; ++n) {
            const test::FrameBuilder frame =
                test::SampleFrame(static_cast<protocol::DisplayMode>(n), true);
            stream.insert(stream.end(), frame.data().begin(), frame.data().end());
        }
    }
    return stream;
}

void BM_MixedLiveFramesIn20ByteNotifications(benchmark::State& state) {
    // The MaxMinAvg and Peak time texts go through the local time zone.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const std::vector<std::uint8_t> stream = MixedLiveStream(1000);
    constexpr std::size_t kNotification = 20;
    std::size_t frames = 0;
    for (auto _ : state) {
        std::size_t readings = 0;
        events::EngineEvents events([&readings](const events::EngineEvent& event) {
            if (const auto* reading = std::get_if<protocol::ReadingEvent>(&event)) {
                ++readings;
                benchmark::DoNotOptimize(reading->reading.value);
            }
        });
        protocol::MeterEngine engine(events);
        for (std::size_t at = 0; at < stream.size(); at += kNotification) {
            engine.appendNotification(stream.data() + at,
                                      std::min(kNotification, stream.size() - at));
        }
        frames += readings;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixedLiveFramesIn20ByteNotifications)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace md
