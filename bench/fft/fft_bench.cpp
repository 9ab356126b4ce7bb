// The worst case of the analysis dialog: the averaged power spectrum with
// N = 2048 and S = 512 segments (L = 1,040,400 input values). The twiddle table
// is built once by the first run and reused by every transform after it.
#include "core/fft/fft_spectra.h"
#include "core/fft/fft_transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<double> RecordedValues(std::size_t count) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = 230.0 * std::sin(0.05 * static_cast<double>(i)) + noise(random);
    }
    return values;
}

void BM_PowerSpectrumWorstCase(benchmark::State& state) {
    const md::fft::SpectrumSettings settings{2048, md::fft::FftWindow::BlackmanHarris, true, 512};
    const auto values = RecordedValues(md::fft::PowerInputLength(2048, 512));
    md::fft::FftAnalysis analysis;
    for (auto _ : state) {
        analysis.run(values, settings);
        benchmark::DoNotOptimize(analysis.powerSpectrum().data());
    }
}
BENCHMARK(BM_PowerSpectrumWorstCase)->Unit(benchmark::kMillisecond);

void BM_RunFft2048(benchmark::State& state) {
    md::fft::FftTransform fft;
    std::vector<md::fft::Sample> block(2048);
    const auto values = RecordedValues(block.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = md::fft::Sample(static_cast<float>(values[i]), 0.0f);
        }
        fft.RunFft(block, 11);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_RunFft2048)->Unit(benchmark::kMicrosecond);

}  // namespace
