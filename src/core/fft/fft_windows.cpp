// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/fft_windows.h"

#include <cmath>

namespace md::fft {

namespace {

const double kTwoPi = 8.0 * std::atan(1.0);

template <typename Weight>
std::vector<double> Weights(std::size_t n, Weight weight) {
    std::vector<double> weights(n);
    for (std::size_t i = 0; i < n; ++i) {
        weights[i] = weight(static_cast<double>(i));
    }
    return weights;
}

}  // namespace

std::vector<double> WindowWeights(FftWindow window, std::size_t n) {
    // The symmetric windows divide the phase by n - 1; one sample has no span
    // to divide, so it keeps its value.
    if (window == FftWindow::None || (window != FftWindow::BlackmanHarris && n < 2)) {
        return std::vector<double>(n, 1.0);
    }
    const double span = static_cast<double>(n - 1);
    switch (window) {
        case FftWindow::Hamming:
            return Weights(n,
                           [span](double i) { return 0.54 - 0.46 * std::cos(kTwoPi * i / span); });
        case FftWindow::Hanning:
            return Weights(n, [span](double i) { return 0.5 - 0.5 * std::cos(kTwoPi * i / span); });
        case FftWindow::Triangle: {
            const double a = 2.0 / span;
            const double h = static_cast<double>((n - 1) / 2);
            return Weights(n, [a, h](double i) { return i <= h ? a * i : 2.0 - a * i; });
        }
        case FftWindow::Blackman:
            return Weights(n, [span](double i) {
                return 0.42 - 0.5 * std::cos(kTwoPi * i / span) +
                       0.08 * std::cos(2.0 * kTwoPi * i / span);
            });
        case FftWindow::BlackmanHarris: {
            // The 4-term Blackman-Harris window divides by n, not n - 1.
            const double len = static_cast<double>(n);
            return Weights(n, [len](double i) {
                return 0.35875 - 0.48829 * std::cos(kTwoPi * i / len) +
                       0.14128 * std::cos(2.0 * kTwoPi * i / len) -
                       0.01168 * std::cos(3.0 * kTwoPi * i / len);
            });
        }
        case FftWindow::None:
            break;
    }
    return std::vector<double>(n, 1.0);
}

void ApplyWeights(std::span<const double> weights, std::span<Sample> block) {
    for (std::size_t i = 0; i < block.size() && i < weights.size(); ++i) {
        block[i] = Sample(static_cast<float>(block[i].real() * weights[i]),
                          static_cast<float>(block[i].imag() * weights[i]));
    }
}

void ApplyWindow(FftWindow window, std::span<Sample> block) {
    if (window != FftWindow::None) {
        ApplyWeights(WindowWeights(window, block.size()), block);
    }
}

void ApplyHamming(std::span<Sample> block) {
    ApplyWindow(FftWindow::Hamming, block);
}
void ApplyHanning(std::span<Sample> block) {
    ApplyWindow(FftWindow::Hanning, block);
}
void ApplyTriangle(std::span<Sample> block) {
    ApplyWindow(FftWindow::Triangle, block);
}
void ApplyBlackman(std::span<Sample> block) {
    ApplyWindow(FftWindow::Blackman, block);
}
void ApplyBlackmanHarris(std::span<Sample> block) {
    ApplyWindow(FftWindow::BlackmanHarris, block);
}

std::string_view FilterText(FftWindow window) {
    switch (window) {
        case FftWindow::None:
            return "None";
        case FftWindow::Hamming:
            return "Hamming";
        case FftWindow::Hanning:
            return "Hanning";
        case FftWindow::Triangle:
            return "Triangle";
        case FftWindow::Blackman:
            return "Blackman";
        case FftWindow::BlackmanHarris:
            return "4 term Blackman-Harris";
    }
    return "";
}

}  // namespace md::fft
