// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/fft_spectra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace md::fft {
namespace {

SpectrumSettings Magnitude(int size, FftWindow window = FftWindow::None) {
    return {size, window, false, 16};
}

SpectrumSettings Power(int size, int segments, FftWindow window = FftWindow::None) {
    return {size, window, true, segments};
}

TEST(FftAnalysis, PowerInputLength) {
    EXPECT_EQ(PowerInputLength(32, 16), 272);
    EXPECT_EQ(PowerInputLength(2048, 512), 1040400);
}

// 20 values and 12 zeros: the DC bin is the sum of the 20 values only.
TEST(FftAnalysis, ShortSelectionIsPaddedWithZeros) {
    std::vector<double> selection(20);
    std::iota(selection.begin(), selection.end(), 1.0);
    FftAnalysis analysis;
    analysis.run(selection, Magnitude(32));
    for (int i = 0; i < 32; ++i) {
        EXPECT_DOUBLE_EQ(analysis.magnitudes()[i], i < 20 ? i + 1.0 : 0.0) << i;
    }
    EXPECT_DOUBLE_EQ(analysis.inputMaximum(), 20.0);
    EXPECT_FLOAT_EQ(analysis.spectrum()[0], 210.0);
    EXPECT_DOUBLE_EQ(analysis.spectrumMaximum(), analysis.spectrum()[0]);
}

TEST(FftAnalysis, LongSelectionUsesOnlyTheFirstNValues) {
    std::vector<double> selection(3000, 0.0);
    for (std::size_t i = 0; i < selection.size(); ++i) {
        selection[i] = std::sin(2 * std::numbers::pi * 64 * i / 2048.0) + (i >= 2048 ? 100.0 : 0.0);
    }
    FftAnalysis analysis;
    analysis.run(selection, Magnitude(2048));
    EXPECT_NEAR(analysis.spectrum()[64], 1024.0, 0.05);
    EXPECT_NEAR(analysis.spectrum()[2048 - 64], 1024.0, 0.05);
    EXPECT_LT(analysis.spectrum()[0], 0.01);  // the offset after point 2048 is ignored
    EXPECT_NEAR(analysis.inputMaximum(), 1.0, 1e-6);
}

TEST(FftAnalysis, WindowIsAppliedBeforeTheTransform) {
    std::vector<double> ones(32, 1.0);
    FftAnalysis analysis;
    analysis.run(ones, Magnitude(32, FftWindow::Hanning));
    // The Hanning weights of 32 samples sum to 15.5.
    EXPECT_NEAR(analysis.spectrum()[0], 15.5, 1e-4);
    EXPECT_DOUBLE_EQ(analysis.inputMaximum(), 1.0);  // magnitudes are taken unweighted
}

// A constant 1 over the whole input: 0 dB at DC, the floor everywhere else.
TEST(FftAnalysis, PowerSpectrumOfAConstant) {
    std::vector<double> ones(PowerInputLength(32, 16), 1.0);
    FftAnalysis analysis;
    analysis.run(ones, Power(32, 16));
    EXPECT_NEAR(analysis.powerSpectrum()[0], 0.0, 1e-9);
    for (int k = 1; k < 16; ++k) {
        EXPECT_DOUBLE_EQ(analysis.powerSpectrum()[k], -140.0) << k;
    }
    EXPECT_DOUBLE_EQ(analysis.spectrumMaximum(), 140.0);
}

// The input is loaded up to L values with zeros after the selection: 32 ones
// fill segment 0 and the first 16 samples of segment 1 (they overlap by 16),
// while the sum is still divided by S.
TEST(FftAnalysis, PowerSegmentsOverlapAndZerosFollowTheSelection) {
    std::vector<double> ones(32, 1.0);
    FftAnalysis analysis;
    analysis.run(ones, Power(32, 16));
    const double expected = 10.0 * std::log10((1.0 + 0.25) / 16.0);
    EXPECT_NEAR(analysis.powerSpectrum()[0], expected, 1e-6);
    EXPECT_DOUBLE_EQ(analysis.inputMaximum(), 1.0);
}

// Data that only the third of three segments sees is found only when the input
// is filled past the first N values.
TEST(FftAnalysis, PowerSpectrumReachesTheLastSegment) {
    const int size = 64;
    const int segments = 3;
    // Segment 1 covers samples 48..111, segment 2 covers 96..159.
    std::vector<double> selection(PowerInputLength(size, segments), 0.0);
    std::fill(selection.begin() + 112, selection.end(), 1.0);
    FftAnalysis analysis;
    analysis.run(selection, Power(size, segments));
    // Segment 2 holds 48 ones: |X[0]|^2 / N^2 = (48/64)^2, averaged over 3.
    EXPECT_NEAR(analysis.powerSpectrum()[0], 10.0 * std::log10(0.5625 / 3), 1e-6);
}

TEST(FftAnalysis, SilentInputPlotsTheFloorThroughout) {
    std::vector<double> zeros(100, 0.0);
    FftAnalysis analysis;
    analysis.run(zeros, Power(128, 4, FftWindow::Blackman));
    for (int k = 0; k < 64; ++k) {
        EXPECT_DOUBLE_EQ(analysis.powerSpectrum()[k], -140.0) << k;
    }
    EXPECT_DOUBLE_EQ(analysis.inputMaximum(), 1e-90);
}

// Run clears every buffer: the kind not computed reads zero afterwards.
TEST(FftAnalysis, RunClearsTheOtherSpectrum) {
    std::vector<double> ones(64, 1.0);
    FftAnalysis analysis;
    analysis.run(ones, Magnitude(32));
    EXPECT_GT(analysis.spectrum()[0], 0.0);
    analysis.run(ones, Power(32, 2));
    EXPECT_DOUBLE_EQ(analysis.spectrum()[0], 0.0);
    EXPECT_DOUBLE_EQ(analysis.powerSpectrum()[1], -140.0);
    analysis.run(ones, Magnitude(32));
    EXPECT_DOUBLE_EQ(analysis.powerSpectrum()[1], 0.0);
}

TEST(FftAnalysis, RejectsSettingsOutsideTheLists) {
    FftAnalysis analysis;
    std::vector<double> values(8, 1.0);
    for (const SpectrumSettings& bad :
         {Magnitude(16), Magnitude(48), Magnitude(4096), Power(32, 0), Power(32, 513)}) {
        EXPECT_THROW(analysis.run(values, bad), std::invalid_argument) << bad.size;
    }
}

}  // namespace
}  // namespace md::fft
