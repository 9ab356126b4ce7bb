// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fft/fft_transform.h"

#include <span>
#include <string_view>
#include <vector>

namespace md::fft {

// The window choice of the analysis dialog: the "Filter" list index minus one.
enum class FftWindow : int {
    None = -1,
    Hamming = 0,
    Hanning = 1,
    Triangle = 2,
    Blackman = 3,
    BlackmanHarris = 4,
};

// Each operation weights both parts of sample i by w(i), i = 0 .. n-1, where n
// is the block's size. The windows that divide by n - 1 leave a block of one
// sample unweighted (w = 1) instead of dividing by zero.
void ApplyHamming(std::span<Sample> block);
void ApplyHanning(std::span<Sample> block);
void ApplyTriangle(std::span<Sample> block);
void ApplyBlackman(std::span<Sample> block);
void ApplyBlackmanHarris(std::span<Sample> block);

// Applies the chosen window; None leaves the block unchanged.
void ApplyWindow(FftWindow window, std::span<Sample> block);

// The n weights of a window (all 1 for None), computed once so that a run of
// many segments of one size only multiplies.
std::vector<double> WindowWeights(FftWindow window, std::size_t n);
// Multiplies both parts of sample i by weights[i], over the shorter of the two.
void ApplyWeights(std::span<const double> weights, std::span<Sample> block);

// The dialog's "Filter" text: "None", "Hamming", ... "4 term Blackman-Harris".
std::string_view FilterText(FftWindow window);

}  // namespace md::fft
