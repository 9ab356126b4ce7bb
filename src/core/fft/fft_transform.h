// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace md::fft {

// One complex sample: real part then imaginary part, two 32-bit floats.
using Sample = std::complex<float>;

// In-place radix-2 FFT (decimation in frequency) with a cache of twiddle
// factors. The table is built for one size and reused for every following
// transform of that size, so the averaged power spectrum pays for it once.
// The last two stages need no multiplication and run together, writing their
// results straight to their bit-reversed places; each stage reads its factors
// in order, two butterflies at a time.
//
// The cache belongs to the object rather than to the process: whoever runs
// transforms (the analysis dialog, the command line) owns one engine.
class FftTransform {
  public:
    // Transforms the 2^m samples at the start of `block` in place: forward
    // kernel exp(-j*2*pi*n*k/N), no scaling, result in natural order. m = 0
    // leaves the block alone and empties the cache.
    // Throws std::invalid_argument when the block holds fewer than 2^m samples
    // or m is outside 0..30, and std::bad_alloc when the table cannot be built
    // (the cache is then empty).
    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    void RunFft(std::span<Sample> block, int m);

    // The exponent the twiddle table was built for; 0 when there is none.
    int cachedExponent() const { return cached_m_; }
    // How often the table has been (re)built, for checking the reuse.
    int tableBuilds() const { return table_builds_; }

  private:
    void buildTable(int m);

    int cached_m_ = 0;
    int table_builds_ = 0;
    // The twiddle factors of the stages that multiply, stage after stage in
    // the order the stages read them; the bit reversal of every fourth
    // position; the buffer the last stages write the reordered result into.
    std::vector<float> stage_twiddles_;
    std::vector<std::uint32_t> reversal_;
    std::vector<Sample> reordered_;
};

}  // namespace md::fft
