#pragma once

#include <complex>
#include <span>
#include <vector>

namespace md::fft {

// One complex sample: real part then imaginary part, two 32-bit floats.
using Sample = std::complex<float>;

// In-place radix-2 FFT (decimation in frequency) with a cache of twiddle
// factors. The table is built for one size and reused for every following
// transform of that size, so the averaged power spectrum pays for it once.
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
    void RunFft(std::span<Sample> block, int m);

    // The exponent the twiddle table was built for; 0 when there is none.
    int cachedExponent() const { return cached_m_; }
    // How often the table has been (re)built, for checking the reuse.
    int tableBuilds() const { return table_builds_; }

  private:
    void buildTable(int m);

    int cached_m_ = 0;
    int table_builds_ = 0;
    // W[k] = exp(-j*2*pi*(k+1)/N), k = 0 .. N/2 - 2.
    std::vector<Sample> twiddles_;
};

}  // namespace md::fft
