// SPDX-License-Identifier: GPL-3.0-or-later
// A whole logger group through the engine in 20-byte notifications, as the
// link thread receives it: block heads, bodies, records to points.
#include "core/events/engine_event.h"
#include "core/logger/logger_download.h"
#include "core/protocol/meter_engine.h"
#include "logger_frame_builder.h"

#include <benchmark/benchmark.h>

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

void BM_LoggerGroupDownload(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    const Bytes stream = Download(blocks);
    std::size_t points = 0;
    for (auto _ : state) {
        std::size_t downloaded = 0;
        md::events::EngineEvents events([&downloaded](const md::events::EngineEvent& event) {
            if (const auto* group = std::get_if<md::logger::LoggerGroupEvent>(&event))
                downloaded += group->points.size();
        });
        md::protocol::MeterEngine engine(events);
        md::logger::LoggerDownload download(engine, events, [] { return true; });
        engine.tick(0);
        engine.downloadLogger();
        for (std::size_t at = 0; at < stream.size(); at += 20)
            engine.appendNotification(stream.data() + at,
                                      std::min<std::size_t>(20, stream.size() - at));
        points = downloaded;
        benchmark::DoNotOptimize(points);
    }
    if (points != static_cast<std::size_t>(blocks) * 50)
        state.SkipWithError("the group was not downloaded whole");
    state.SetItemsProcessed(state.iterations() * blocks * 50);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_LoggerGroupDownload)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
