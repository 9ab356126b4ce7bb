// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the link thread's work during an oscilloscope transfer: the
// dongle's serial stream (back-to-back notifications of 20 bytes carrying
// waveform blocks) through the meter session: parsed by the link state
// machine and dispatched by the engine, in serial reads of 100, 512 and 1000 bytes.
#include "core/session/meter_session.h"
#include "sim/hci_events.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Counts the waveform blocks the session hands out.
class Counter final : public md::session::SessionSink {
  public:
    std::int64_t blocks = 0;

    void writeToLink(std::span<const std::uint8_t>) override {}
    void onEngineEvent(md::events::EngineEvent event) override {
        blocks += std::holds_alternative<md::events::WaveformBlockEvent>(event) ? 1 : 0;
    }
    void onLinkEvent(md::events::LinkEvent) override {}
};

// Ten waveform blocks (E0 E0 + 512 bytes) as the dongle delivers them.
std::vector<std::uint8_t> ScopeStream() {
    std::vector<std::uint8_t> meter;
    for (int block = 0; block < 10; ++block) {
        meter.push_back(0xE0);
        meter.push_back(0xE0);
        for (int i = 0; i < 512; ++i) {
            meter.push_back(static_cast<std::uint8_t>(80 + (i * 7 + block) % 100));
        }
    }
    std::vector<std::uint8_t> serial;
    for (std::size_t at = 0; at < meter.size(); at += 20) {
        const std::size_t count = std::min<std::size_t>(20, meter.size() - at);
        const auto event = md::sim::NotificationEvent(0x0025, std::span(meter).subspan(at, count));
        serial.insert(serial.end(), event.begin(), event.end());
    }
    return serial;
}

void BM_ScopeTransferThroughLink(benchmark::State& state) {
    const std::vector<std::uint8_t> stream = ScopeStream();
    const auto read_size = static_cast<std::size_t>(state.range(0));
    std::int64_t blocks = 0;
    for (auto _ : state) {
        Counter counter;
        md::session::MeterSession session(counter, md::session::LinkKind::Dongle);
        session.replayCapture();
        for (std::size_t at = 0; at < stream.size(); at += read_size) {
            session.receive(std::span(stream).subspan(at, std::min(read_size, stream.size() - at)),
                            0);
        }
        blocks += counter.blocks;
    }
    if (blocks != 10 * state.iterations()) {
        state.SkipWithError("waveform blocks were lost");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_ScopeTransferThroughLink)->Arg(100)->Arg(512)->Arg(1000);

}  // namespace
