// SPDX-License-Identifier: GPL-3.0-or-later
// The run view's level-of-detail drawing over 1,000,000 points (about six
// days at two readings a second): a full repaint at 1600x900, one frame of
// a pan and of a zoom, appending a live point, and what the points hold in
// memory. Goals: frames within 16 ms, appending constant time, under 40 MB
// (at most 32 bytes a point).
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/run/run.h"
#include "paint/run_drawing.h"
#include "resident_memory.h"

namespace {

constexpr std::size_t kPoints = 1000000;
constexpr std::int64_t kStart = 1748772000;  // 1 June 2025 10:00:00

// Point `i` of a run at two readings a second: a slow sine with noise, an
// overload every 50000 points, a lost link (two minutes) every 100000.
md::recordings::CObData RunPoint(std::size_t i) {
    md::recordings::CObData point;
    const auto n = static_cast<double>(i);
    point.value =
        i % 50000 == 25000 ? 500000.0 : 5.0 + 0.5 * std::sin(n / 7000.0) + 0.01 * std::sin(n * 1.7);
    point.unit = "V";
    point.function = "VDC";
    const std::int64_t second =
        kStart + static_cast<std::int64_t>(i / 2) + static_cast<std::int64_t>(i / 100000) * 120;
    point.time = md::run::ClockText(second, md::run::DateOrder::DayFirst, true);
    return point;
}

const md::run::Run& MillionPointRun() {
    static const std::unique_ptr<md::run::Run> run = [] {
        auto made = std::make_unique<md::run::Run>();
        for (std::size_t i = 0; i < kPoints; ++i) {
            if (i % 20000 == 0) {
                made->beginSource("Recording " + std::to_string(i / 20000 + 1));
            }
            made->append(RunPoint(i));
        }
        return made;
    }();
    return *run;
}

md::paint::RunPicture PictureOf(const md::run::Run& run) {
    md::paint::RunPicture picture;
    picture.run = &run;
    picture.window = md::run::WholeRunWindow(run);
    return picture;
}

void Paint(const md::paint::RunPicture& picture, QImage& image) {
    QPainter painter(&image);
    md::paint::DrawRun(picture, image.rect(), painter);
}

void BM_FullRepaint(benchmark::State& state) {
    const md::paint::RunPicture picture = PictureOf(MillionPointRun());
    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        Paint(picture, image);
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetLabel("1,000,000 points, the whole run");
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// Panning an hour-wide window by a fiftieth at a time (state 0), or the
// whole run's window (state 1); each frame repaints.
void BM_PanFrame(benchmark::State& state) {
    md::paint::RunPicture picture = PictureOf(MillionPointRun());
    if (state.range(0) == 0) {
        picture.window.start += 86400;
        picture.window.end = picture.window.start + 3600;
    }
    const double step = (picture.window.end - picture.window.start) / 50;
    QImage image(1600, 900, QImage::Format_RGB32);
    int frame = 0;
    for (auto _ : state) {
        const double shift = (frame++ % 100 < 50) ? step : -step;
        picture.window.start += shift;
        picture.window.end += shift;
        Paint(picture, image);
    }
    state.SetLabel(state.range(0) == 0 ? "an hour wide" : "the whole run");
}
BENCHMARK(BM_PanFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Zooming in by a quarter about the middle from the whole run down to a
// minute, then starting again; each frame repaints.
void BM_ZoomFrame(benchmark::State& state) {
    const md::run::Run& run = MillionPointRun();
    md::paint::RunPicture picture = PictureOf(run);
    const md::run::RunWindow whole = picture.window;
    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        if (picture.window.end - picture.window.start < 60) {
            picture.window = whole;
        }
        md::run::ZoomTime(picture.window, (whole.start + whole.end) / 2, 1.25);
        Paint(picture, image);
    }
}
BENCHMARK(BM_ZoomFrame)->Unit(benchmark::kMillisecond);

// Appending n points to an empty store: the time a point stays the same
// whatever n (constant time amortised).
void BM_AppendToStore(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        md::run::RunStore store;
        for (std::size_t i = 0; i < count; ++i) {
            store.append(kStart + static_cast<std::int64_t>(i / 2), std::sin(i * 0.01), 0);
        }
        benchmark::DoNotOptimize(store.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendToStore)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One live point, time text and all, appended to the run of 1,000,000.
void BM_AppendLivePoint(benchmark::State& state) {
    md::run::Run run = MillionPointRun();
    std::size_t next = kPoints;
    const md::recordings::CObData point = RunPoint(next);
    for (auto _ : state) {
        run.append(point);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendLivePoint);

// What 1,000,000 points hold: the structure's own count of bytes, and the
// growth of the resident size while they are appended (the empty program's
// size subtracted).
void BM_MemoryOfAMillionPoints(benchmark::State& state) {
    double resident_growth_mb = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const double before = md::test::ResidentMb();
        auto run = std::make_unique<md::run::Run>();
        for (std::size_t i = 0; i < kPoints; ++i) {
            run->append(RunPoint(i));
        }
        resident_growth_mb = md::test::ResidentMb() - before;
        bytes = run->store().bytesUsed();
        benchmark::DoNotOptimize(run->size());
    }
    state.counters["resident_MB"] = resident_growth_mb;
    state.counters["bytes_per_point"] = static_cast<double>(bytes) / kPoints;
    state.counters["store_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoryOfAMillionPoints)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
