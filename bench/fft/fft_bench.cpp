// SPDX-License-Identifier: GPL-3.0-or-later
// The transform and the worst case of the analysis dialog (the averaged power
// spectrum with N = 2048 and S = 512 segments, L = 1,040,400 input values),
// each measured side by side with FFTW's single-precision transform doing the
// same work; the run ends with the two ratios, on standard error. The twiddle
// table (and FFTW's plan) is made once, before the timing.
#include <fftw3.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/fft/fft_spectra.h"
#include "core/fft/fft_transform.h"

namespace {

constexpr int kSize = 2048;
constexpr int kSegments = 512;

std::vector<double> RecordedValues(std::size_t count) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = 230.0 * std::sin(0.05 * static_cast<double>(i)) + noise(random);
    }
    return values;
}

// FFTW's in-place forward transform of one size, planned with FFTW_PATIENT (its best plan).
class FftwPlan {
  public:
    explicit FftwPlan(int n)
        : data_(fftwf_alloc_complex(static_cast<std::size_t>(n))),
          plan_(fftwf_plan_dft_1d(n, data_, data_, FFTW_FORWARD, FFTW_PATIENT)) {}
    ~FftwPlan() {
        fftwf_destroy_plan(plan_);
        fftwf_free(data_);
    }
    FftwPlan(const FftwPlan&) = delete;
    FftwPlan& operator=(const FftwPlan&) = delete;

    fftwf_complex* data() { return data_; }
    void execute() { fftwf_execute(plan_); }

  private:
    fftwf_complex* data_;
    fftwf_plan plan_;
};

void BM_RunFft2048(benchmark::State& state) {
    md::fft::FftTransform fft;
    std::vector<md::fft::Sample> block(kSize);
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

void BM_Fftw2048(benchmark::State& state) {
    FftwPlan plan(kSize);
    const auto values = RecordedValues(kSize);
    for (auto _ : state) {
        for (int i = 0; i < kSize; ++i) {
            plan.data()[i][0] = static_cast<float>(values[static_cast<std::size_t>(i)]);
            plan.data()[i][1] = 0.0f;
        }
        plan.execute();
        benchmark::DoNotOptimize(plan.data());
    }
}
BENCHMARK(BM_Fftw2048)->Unit(benchmark::kMicrosecond);

void BM_PowerSpectrumWorstCase(benchmark::State& state) {
    const md::fft::SpectrumSettings settings{kSize, md::fft::FftWindow::BlackmanHarris, true,
                                             kSegments};
    const auto values = RecordedValues(md::fft::PowerInputLength(kSize, kSegments));
    md::fft::FftAnalysis analysis;
    for (auto _ : state) {
        analysis.run(values, settings);
        benchmark::DoNotOptimize(analysis.powerSpectrum().data());
    }
}
BENCHMARK(BM_PowerSpectrumWorstCase)->Unit(benchmark::kMillisecond);

// The same power spectrum with FFTW doing the transforms: the same input
// copy, window weights, power sums and decibels around them.
void BM_FftwPowerSpectrumWorstCase(benchmark::State& state) {
    const std::size_t n = kSize;
    const auto values = RecordedValues(md::fft::PowerInputLength(kSize, kSegments));
    const std::vector<double> weights =
        md::fft::WindowWeights(md::fft::FftWindow::BlackmanHarris, n);
    FftwPlan plan(kSize);
    std::vector<double> power(n);
    const double inverse_norm = 1.0 / (static_cast<double>(n) * static_cast<double>(n));
    for (auto _ : state) {
        std::fill(power.begin(), power.end(), 0.0);
        for (int s = 0; s < kSegments; ++s) {
            const double* segment = values.data() + static_cast<std::size_t>(s) * (n - 16);
            for (std::size_t j = 0; j < n; ++j) {
                plan.data()[j][0] = static_cast<float>(static_cast<float>(segment[j]) * weights[j]);
                plan.data()[j][1] = 0.0f;
            }
            plan.execute();
            for (std::size_t j = 0; j < n; ++j) {
                const double re = plan.data()[j][0];
                const double im = plan.data()[j][1];
                power[j] += (re * re + im * im) * inverse_norm;
            }
        }
        for (std::size_t k = 0; k < n / 2; ++k) {
            power[k] = 10.0 * std::log10(std::max(power[k] / kSegments, 1e-14));
        }
        benchmark::DoNotOptimize(power.data());
    }
}
BENCHMARK(BM_FftwPowerSpectrumWorstCase)->Unit(benchmark::kMillisecond);

// Hands every report to the display reporter the command line chose
// (--benchmark_format, --benchmark_color) and keeps each benchmark's CPU time
// per iteration, so that the ratios can follow.
class RatioReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context& context) override {
        display_->SetOutputStream(&GetOutputStream());
        display_->SetErrorStream(&GetErrorStream());
        return display_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        display_->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                cpu_[run.benchmark_name()] =
                    run.cpu_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }
    void Finalize() override { display_->Finalize(); }

    // On standard error, so that standard output stays in the format asked for.
    void printRatio(const std::string& ours, const std::string& reference) const {
        const auto a = cpu_.find(ours);
        const auto b = cpu_.find(reference);
        if (a != cpu_.end() && b != cpu_.end() && b->second > 0) {
            std::fprintf(stderr, "ratio %s / %s = %.2f\n", ours.c_str(), reference.c_str(),
                         a->second / b->second);
        }
    }

  private:
    // The library keeps it for the whole run; made after Initialize read the flags.
    benchmark::BenchmarkReporter* display_ = benchmark::CreateDefaultDisplayReporter();
    std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_RunFft2048", "BM_Fftw2048");
    reporter.printRatio("BM_PowerSpectrumWorstCase", "BM_FftwPowerSpectrumWorstCase");
    benchmark::Shutdown();
    return 0;
}
