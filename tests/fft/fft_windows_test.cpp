// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/fft_windows.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace md::fft {
namespace {

struct WindowCase {
    FftWindow window;
    std::array<double, 5> weights;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << FilterText(c.window);
}

class WindowWeights : public ::testing::TestWithParam<WindowCase> {};

// Both parts of every sample are weighted: real 1 and imaginary -2 show w and -2w.
TEST_P(WindowWeights, FiveSamples) {
    const WindowCase& c = GetParam();
    std::vector<Sample> block(5, Sample(1.0f, -2.0f));
    ApplyWindow(c.window, block);
    for (std::size_t i = 0; i < block.size(); ++i) {
        EXPECT_NEAR(block[i].real(), c.weights[i], 1e-6) << FilterText(c.window) << " i=" << i;
        EXPECT_NEAR(block[i].imag(), -2.0 * c.weights[i], 2e-6) << FilterText(c.window);
    }
}

std::string WindowCaseName(const ::testing::TestParamInfo<WindowCase>& param_info) {
    std::string name(FilterText(param_info.param.window));
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    AllWindows, WindowWeights,
    ::testing::Values(WindowCase{FftWindow::None, {1, 1, 1, 1, 1}},
                      WindowCase{FftWindow::Hamming, {0.08, 0.54, 1.0, 0.54, 0.08}},
                      WindowCase{FftWindow::Hanning, {0.0, 0.5, 1.0, 0.5, 0.0}},
                      WindowCase{FftWindow::Triangle, {0.0, 0.5, 1.0, 0.5, 0.0}},
                      WindowCase{FftWindow::Blackman, {0.0, 0.34, 1.0, 0.34, 0.0}},
                      // Divides by n, not n - 1: not symmetric about the middle sample.
                      WindowCase{FftWindow::BlackmanHarris,
                                 {6.0e-5, 0.1030115, 0.7938335, 0.7938335, 0.1030115}}),
    WindowCaseName);

// An even length puts the triangle's peak between two samples: h = (n-1) div 2.
TEST(WindowWeights, TriangleOfSixSamples) {
    std::vector<Sample> block(6, Sample(1.0f, 0.0f));
    ApplyTriangle(block);
    const std::array<double, 6> expected{0.0, 0.4, 0.8, 0.8, 0.4, 0.0};
    for (std::size_t i = 0; i < block.size(); ++i) {
        EXPECT_NEAR(block[i].real(), expected[i], 1e-6) << i;
    }
}

TEST(WindowWeights, SingleSampleIsLeftUnweighted) {
    for (FftWindow w :
         {FftWindow::Hamming, FftWindow::Hanning, FftWindow::Triangle, FftWindow::Blackman}) {
        std::vector<Sample> block{Sample(3.0f, 4.0f)};
        ApplyWindow(w, block);
        EXPECT_EQ(block[0], Sample(3.0f, 4.0f)) << FilterText(w);
    }
}

}  // namespace
}  // namespace md::fft
