// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fft/fft_transform.h"
#include "core/fft/fft_windows.h"

#include <span>
#include <vector>

namespace md::fft {

// What the analysis dialog offers: transform size N ("FFT size" list), the
// window ("Filter"), power or magnitude spectrum, and S, the number of
// segments the power spectrum averages ("Sample Rate" list).
struct SpectrumSettings {
    int size = 32;
    FftWindow window = FftWindow::None;
    bool power = true;
    int segments = 16;
};

inline constexpr int kMinSize = 32;
inline constexpr int kMaxSize = 2048;
inline constexpr int kMaxSegments = 512;
// Samples shared by consecutive power-spectrum segments.
inline constexpr int kOverlap = 16;

// The text the program shows when an analysis buffer cannot be obtained.
inline constexpr char kAllocationFailedMessage[] = "Failed to new memory!";

// L, the length of the power-spectrum input: N + (S - 1)*(N - overlap).
int PowerInputLength(int size, int segments);

// Throws std::invalid_argument unless N is a power of two in 32..2048 and S is
// in 1..512.
void CheckSettings(const SpectrumSettings& settings);

// The numeric side of the FFT analysis dialog: its buffers, the "Run" step and
// the two spectra. The buffers are obtained once, at construction, sized for
// the largest settings; std::bad_alloc from the constructor is what the
// program reports as kAllocationFailedMessage.
class FftAnalysis {
  public:
    FftAnalysis();

    // "Run" over the recorded values of a selection, point `first` first.
    // The magnitude spectrum transforms the first min(count, N) values; the
    // power spectrum loads up to L values so that every averaged segment
    // carries data, with zeros after the selection ends.
    void run(std::span<const double> selection, const SpectrumSettings& settings);

    // Magnitude spectrum |X[k]|, k < N of the last magnitude run (zeros after a
    // power run), and the power spectrum in dB, k < N/2 of the last power run.
    std::span<const double> spectrum() const { return spectrum_; }
    std::span<const double> powerSpectrum() const { return power_spectrum_; }
    // Input magnitudes of the magnitude spectrum, k < N.
    std::span<const double> magnitudes() const { return magnitudes_; }

    double inputMaximum() const { return input_maximum_; }
    // The scale of the plot: largest |value| of the spectrum last computed.
    double spectrumMaximum() const { return spectrum_maximum_; }

  private:
    void clearBuffers();
    void runMagnitudeSpectrum(const SpectrumSettings& settings, int m);
    void runPowerSpectrum(std::span<const double> selection, const SpectrumSettings& settings,
                          int m);

    FftTransform transform_;
    std::vector<Sample> work_;
    std::vector<double> magnitudes_;
    std::vector<double> spectrum_;
    std::vector<double> power_input_;
    std::vector<double> power_spectrum_;
    double input_maximum_ = 0.0;
    double spectrum_maximum_ = 0.0;
};

}  // namespace md::fft
