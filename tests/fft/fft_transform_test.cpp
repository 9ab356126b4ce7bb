// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/fft_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace md::fft {
namespace {

using Block = std::vector<Sample>;

TEST(FftTransform, ImpulseGivesFlatSpectrum) {
    FftTransform fft;
    Block x(16);
    x[0] = 1.0f;
    fft.RunFft(x, 4);
    for (const Sample& v : x) {
        EXPECT_EQ(v, Sample(1.0f, 0.0f));
    }
}

TEST(FftTransform, ConstantGivesOnlyDc) {
    FftTransform fft;
    Block x(8, Sample(1.0f, 0.0f));
    fft.RunFft(x, 3);
    EXPECT_EQ(x[0], Sample(8.0f, 0.0f));
    for (std::size_t k = 1; k < x.size(); ++k) {
        EXPECT_EQ(x[k], Sample(0.0f, 0.0f)) << "bin " << k;
    }
}

// The kernel carries the minus sign: exp(+j*2*pi*n/N) lands in bin 1, not N-1.
TEST(FftTransform, PositiveToneLandsInBinOne) {
    FftTransform fft;
    Block x(8);
    for (int n = 0; n < 8; ++n) {
        x[n] = Sample(static_cast<float>(std::cos(2 * std::numbers::pi * n / 8)),
                      static_cast<float>(std::sin(2 * std::numbers::pi * n / 8)));
    }
    fft.RunFft(x, 3);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(x[k].real(), k == 1 ? 8.0 : 0.0, 1e-5) << "bin " << k;
        EXPECT_NEAR(x[k].imag(), 0.0, 1e-5) << "bin " << k;
    }
}

TEST(FftTransform, ExponentZeroLeavesBlockAndEmptiesCache) {
    FftTransform fft;
    Block x{Sample(3.0f, -2.0f), Sample(5.0f, 7.0f)};
    fft.RunFft(x, 1);
    EXPECT_EQ(fft.cachedExponent(), 1);
    EXPECT_EQ(x[0], Sample(8.0f, 5.0f));
    EXPECT_EQ(x[1], Sample(-2.0f, -9.0f));

    const Block before = x;
    fft.RunFft(x, 0);
    EXPECT_EQ(x, before);
    EXPECT_EQ(fft.cachedExponent(), 0);
}

TEST(FftTransform, TableIsRebuiltOnlyWhenTheSizeChanges) {
    FftTransform fft;
    Block x(1024);
    fft.RunFft(x, 10);
    fft.RunFft(x, 10);
    EXPECT_EQ(fft.tableBuilds(), 1);
    fft.RunFft(x, 5);
    EXPECT_EQ(fft.cachedExponent(), 5);
    fft.RunFft(x, 10);
    EXPECT_EQ(fft.tableBuilds(), 3);
    EXPECT_EQ(fft.cachedExponent(), 10);
}

TEST(FftTransform, RejectsBlocksShorterThanTheSizeAndBadExponents) {
    FftTransform fft;
    Block x(31);
    fft.RunFft(x, 4);
    EXPECT_THROW(fft.RunFft(x, 5), std::invalid_argument);
    EXPECT_EQ(fft.cachedExponent(), 4);  // the refused size left the table alone
    EXPECT_THROW(fft.RunFft(x, -1), std::invalid_argument);
    EXPECT_THROW(fft.RunFft(x, 31), std::invalid_argument);
}

// Against a direct O(N^2) DFT in double precision: the relative L2 error must
// stay within a few single-precision epsilons per stage.
class FftAgainstDft : public ::testing::TestWithParam<int> {};

TEST_P(FftAgainstDft, RandomDataAgreesToSinglePrecision) {
    const int m = GetParam();
    const std::size_t n = std::size_t{1} << m;
    std::mt19937 random(1234u + static_cast<unsigned>(m));
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    Block x(n);
    for (Sample& v : x) {
        v = Sample(value(random), value(random));
    }

    std::vector<std::complex<double>> reference(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<double> sum;
        for (std::size_t t = 0; t < n; ++t) {
            const double angle = -2.0 * std::numbers::pi * static_cast<double>((k * t) % n) / n;
            sum += std::complex<double>(x[t]) * std::polar(1.0, angle);
        }
        reference[k] = sum;
    }

    FftTransform fft;
    fft.RunFft(x, m);
    double error = 0.0;
    double norm = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        error += std::norm(std::complex<double>(x[k]) - reference[k]);
        norm += std::norm(reference[k]);
    }
    const double relative = std::sqrt(error / norm);
    EXPECT_LT(relative, 2.0 * m * 1.2e-7) << "N = " << n;
}

INSTANTIATE_TEST_SUITE_P(Sizes2To2048, FftAgainstDft, ::testing::Range(1, 12));

}  // namespace
}  // namespace md::fft
