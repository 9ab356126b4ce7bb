// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the protocol engine: a long stream of live frames of all seven
// display modes, delivered in 20-byte BLE notifications.
#include "core/protocol/meter_engine.h"
#include "frame_builder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace md {
namespace {

class CountingObserver : public protocol::EngineObserver {
  public:
    void onReading(const protocol::ReadingEvent& event) override {
        ++readings;
        benchmark::DoNotOptimize(event.reading.value);
    }
    void onMessage(const std::string&) override {}
    void onScopeMode(int, bool) override {}
    void onWaveformBlock(const std::string&) override {}
    void onCommand(const protocol::MeterCommand&) override {}

    std::size_t readings = 0;
};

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
        CountingObserver observer;
        protocol::MeterEngine engine(observer);
        for (std::size_t at = 0; at < stream.size(); at += kNotification) {
            engine.appendNotification(stream.data() + at,
                                      std::min(kNotification, stream.size() - at));
        }
        frames += observer.readings;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixedLiveFramesIn20ByteNotifications)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace md
