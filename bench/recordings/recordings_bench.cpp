// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and opening a large recording, and the cost of one live point.
#include "core/recordings/journal_keeper.h"
#include "core/recordings/mlog_archive.h"
#include "core/recordings/recording_set.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace md {
namespace {

recordings::CMyZeripDoc LargeRecording(int points) {
    recordings::CMyZeripDoc doc;
    for (int i = 0; i < points; ++i) {
        doc.point_lists[0].push_back(recordings::CObData{
            i * 0.001, "mV", 0.0, i,
            "15/12/26 10:" + std::to_string(i % 60) + ":" + std::to_string(i % 60), "mVDC",
            600.0f});
    }
    doc.count = points;
    return doc;
}

std::filesystem::path BenchFile(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("meterdesk-bench-") + std::to_string(::getpid()) + "-" + name);
}

void BM_SaveRecording70000(benchmark::State& state) {
    const recordings::CMyZeripDoc doc = LargeRecording(70000);
    const std::string path = BenchFile("save.mLog").string();
    for (auto _ : state) {
        recordings::SaveMlogFile(doc, path);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveRecording70000)->Unit(benchmark::kMillisecond);

void BM_OpenRecording70000(benchmark::State& state) {
    const std::string path = BenchFile("open.mLog").string();
    recordings::SaveMlogFile(LargeRecording(70000), path);
    for (auto _ : state) {
        recordings::CMyZeripDoc doc = recordings::LoadMlogFile(path);
        benchmark::DoNotOptimize(doc);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenRecording70000)->Unit(benchmark::kMillisecond);

struct Flags : recordings::LinkFlags {
    bool recording_ = false;
    bool receiving() const override { return true; }
    bool recording() const override { return recording_; }
    void requestRecording(bool on) override { recording_ = on; }
};

// One live reading into a recording that already holds many points: the cost
// must not grow with the recording. Optionally with its journal on disk.
void AppendReadings(benchmark::State& state, bool journal) {
    Flags flags;
    recordings::RecordingSet set(flags);
    const auto dir = BenchFile("journals");
    recordings::DirectoryJournalStore store(dir, "bench");
    recordings::JournalKeeper keeper(store);
    if (journal) {
        set.addObserver(keeper);
    }
    protocol::Reading reading;
    reading.function = "mVDC";
    reading.unit = "mV";
    reading.ol_value = 600;
    reading.decimals = 3;
    const std::string time = "15/12/26 10:11:12";
    set.start();
    int i = 0;
    for (auto _ : state) {
        if (set.recordings().back()->doc.list0().size() ==
            recordings::RecordingSet::kMaxLivePoints) {
            state.PauseTiming();
            set.close(set.recordings().back()->id);
            set.start();
            state.ResumeTiming();
        }
        reading.value = static_cast<float>(i++ % 1000) * 0.01f;
        set.AppendReading(reading, time);
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
}

void BM_AppendReading(benchmark::State& state) {
    AppendReadings(state, false);
}
BENCHMARK(BM_AppendReading);

void BM_AppendReadingWithJournal(benchmark::State& state) {
    AppendReadings(state, true);
}
BENCHMARK(BM_AppendReadingWithJournal);

}  // namespace
}  // namespace md
