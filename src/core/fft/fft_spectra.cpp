// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/fft_spectra.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace md::fft {

namespace {

constexpr std::size_t kWorkLength = 2 * kMaxSize + 1;
constexpr std::size_t kPowerInputCapacity =
    kMaxSize + static_cast<std::size_t>(kMaxSegments - 1) * (kMaxSize - kOverlap);
// Every maximum starts from this value, so a silent input never gives zero.
constexpr double kMaximumFloor = 1e-90;
// Powers at or below this become -140 dB.
constexpr double kPowerFloor = 1e-14;

}  // namespace

int PowerInputLength(int size, int segments) {
    return size + (segments - 1) * (size - kOverlap);
}

void CheckSettings(const SpectrumSettings& settings) {
    const unsigned size = static_cast<unsigned>(settings.size);
    if (settings.size < kMinSize || settings.size > kMaxSize || !std::has_single_bit(size)) {
        throw std::invalid_argument("FFT size must be a power of two from 32 to 2048");
    }
    if (settings.segments < 1 || settings.segments > kMaxSegments) {
        throw std::invalid_argument("the number of segments must be from 1 to 512");
    }
}

FftAnalysis::FftAnalysis()
    : work_(kWorkLength),
      magnitudes_(kWorkLength),
      spectrum_(kWorkLength),
      power_input_(kPowerInputCapacity),
      power_spectrum_(kMaxSize) {}

void FftAnalysis::clearBuffers() {
    // The power input (8 MB) is cleared by the power spectrum, as far as it
    // reads it: nothing reads beyond that.
    std::fill(work_.begin(), work_.end(), Sample{});
    std::fill(magnitudes_.begin(), magnitudes_.end(), 0.0);
    std::fill(spectrum_.begin(), spectrum_.end(), 0.0);
    std::fill(power_spectrum_.begin(), power_spectrum_.end(), 0.0);
}

void FftAnalysis::run(std::span<const double> selection, const SpectrumSettings& settings) {
    CheckSettings(settings);
    spectrum_maximum_ = 0.0;
    clearBuffers();
    const std::size_t n = static_cast<std::size_t>(settings.size);
    const std::size_t copied = std::min(selection.size(), n);
    for (std::size_t i = 0; i < copied; ++i) {
        work_[i] = Sample(static_cast<float>(selection[i]), 0.0f);
    }
    const int m = std::countr_zero(static_cast<unsigned>(settings.size));
    if (settings.power) {
        runPowerSpectrum(selection, settings, m);
    } else {
        runMagnitudeSpectrum(settings, m);
    }
}

void FftAnalysis::runMagnitudeSpectrum(const SpectrumSettings& settings, int m) {
    const std::size_t n = static_cast<std::size_t>(settings.size);
    const std::span<Sample> block(work_.data(), n);
    input_maximum_ = kMaximumFloor;
    for (std::size_t i = 0; i < n; ++i) {
        magnitudes_[i] = std::abs(block[i]);
        input_maximum_ = std::max(input_maximum_, magnitudes_[i]);
    }
    ApplyWindow(settings.window, block);
    transform_.RunFft(block, m);
    spectrum_maximum_ = kMaximumFloor;
    for (std::size_t k = 0; k < n; ++k) {
        const float re = block[k].real();
        const float im = block[k].imag();
        spectrum_[k] = std::sqrt(re * re + im * im);
        spectrum_maximum_ = std::max(spectrum_maximum_, spectrum_[k]);
    }
}

void FftAnalysis::runPowerSpectrum(std::span<const double> selection,
                                   const SpectrumSettings& settings, int m) {
    const std::size_t n = static_cast<std::size_t>(settings.size);
    const std::size_t length =
        static_cast<std::size_t>(PowerInputLength(settings.size, settings.segments));
    const std::size_t loaded = std::min(selection.size(), length);
    std::copy_n(selection.begin(), loaded, power_input_.begin());
    std::fill(power_input_.begin() + static_cast<std::ptrdiff_t>(loaded),
              power_input_.begin() + static_cast<std::ptrdiff_t>(length), 0.0);
    input_maximum_ = kMaximumFloor;
    for (std::size_t i = 0; i < length; ++i) {
        input_maximum_ = std::max(input_maximum_, std::abs(power_input_[i]));
    }

    const std::span<Sample> block(work_.data(), n);
    // N^2 is a power of two: multiplying by its inverse gives exactly the
    // quotient, without a division per bin.
    const double inverse_norm = 1.0 / (static_cast<double>(n) * static_cast<double>(n));
    const std::size_t hop = n - kOverlap;
    const std::vector<double> weights = WindowWeights(settings.window, n);
    const bool weighted = settings.window != FftWindow::None;
    for (int s = 0; s < settings.segments; ++s) {
        const double* segment = power_input_.data() + static_cast<std::size_t>(s) * hop;
        // The samples as single-precision floats, then weighted (one pass;
        // the same arithmetic as ApplyWeights after the copy).
        for (std::size_t j = 0; j < n; ++j) {
            const float sample = static_cast<float>(segment[j]);
            block[j] = Sample(weighted ? static_cast<float>(sample * weights[j]) : sample, 0.0f);
        }
        transform_.RunFft(block, m);
        for (std::size_t j = 0; j < n; ++j) {
            const double re = block[j].real();
            const double im = block[j].imag();
            power_spectrum_[j] += (re * re + im * im) * inverse_norm;
        }
    }

    spectrum_maximum_ = kMaximumFloor;
    for (std::size_t k = 0; k < n / 2; ++k) {
        double p = power_spectrum_[k] / settings.segments;
        if (!(p > kPowerFloor)) {  // also catches NaN
            p = kPowerFloor;
        }
        power_spectrum_[k] = 10.0 * std::log10(p);
        spectrum_maximum_ = std::max(spectrum_maximum_, std::abs(power_spectrum_[k]));
    }
}

}  // namespace md::fft
