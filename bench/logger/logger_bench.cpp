// SPDX-License-Identifier: GPL-3.0-or-later
// A whole logger group through a meter session in 20-byte notifications, as
// the link thread receives it: block heads, bodies, records to points.
#include "core/events/engine_event.h"
#include "core/logger/logger_download.h"
#include "core/session/meter_session.h"
#include "logger_frame_builder.h"

#include <benchmark/benchmark.h>

#include <span>

namespace {

using md::test::Bytes;

// One directory entry and its group of `blocks` blocks of 50 records each.
Bytes Download(int blocks) {
    std::vector<Bytes> parts = {md::test::DirectoryEntry(1, 1, 4),
                                md::test::GroupHeader(4, static_cast<std::uint16_t>(blocks))};
    for (int k = 1; k <= blocks; ++k) {
        std::vector<md::test::Record> records;
        for (int i = 0; i < 50; ++i)
            records.push_back({100.0f * static_cast<float>(i), (k - 1) * 50 + i});
        parts.push_back(md::test::DataBlock(static_cast<std::uint8_t>(k), records));
    }
    return md::test::Concat(parts);
}

// Counts the points of the groups the session downloads.
struct CountingSink : md::session::SessionSink {
    std::size_t points = 0;
    void writeToLink(std::span<const std::uint8_t>) override {}
    void onEngineEvent(md::events::EngineEvent event) override {
        if (const auto* group = std::get_if<md::logger::LoggerGroupEvent>(&event))
            points += group->points.size();
    }
    void onLinkEvent(md::events::LinkEvent) override {}
};

void BM_LoggerGroupDownload(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    const Bytes stream = Download(blocks);
    std::size_t points = 0;
    for (auto _ : state) {
        CountingSink sink;
        md::session::MeterSession session(sink, md::session::LinkKind::Gatt);
        session.replayCapture();
        session.tick(0);
        session.downloadLogger();
        for (std::size_t at = 0; at < stream.size(); at += 20)
            session.receive({stream.data() + at, std::min<std::size_t>(20, stream.size() - at)}, 0);
        points = sink.points;
        benchmark::DoNotOptimize(points);
    }
    if (points != static_cast<std::size_t>(blocks) * 50)
        state.SkipWithError("the group was not downloaded whole");
    state.SetItemsProcessed(state.iterations() * blocks * 50);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_LoggerGroupDownload)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
