#include "core/fft/fft_transform.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace md::fft {

namespace {

constexpr int kMaxExponent = 30;

}  // namespace

void FftTransform::buildTable(int m) {
    twiddles_.clear();
    twiddles_.shrink_to_fit();
    cached_m_ = 0;
    if (m == 0) {
        return;
    }
    const std::size_t n = std::size_t{1} << m;
    std::vector<Sample> table(n / 2 - 1);  // may throw std::bad_alloc
    // A running product in extended precision keeps the accumulated rounding
    // error far below single precision even for the largest sizes.
    const long double t = 8.0L * std::atan(1.0L) / static_cast<long double>(n);
    const std::complex<long double> step(std::cos(t), -std::sin(t));
    std::complex<long double> w = step;
    for (std::size_t k = 0; k < table.size(); ++k) {
        table[k] = Sample(static_cast<float>(w.real()), static_cast<float>(w.imag()));
        w *= step;
    }
    twiddles_ = std::move(table);
    cached_m_ = m;
    ++table_builds_;
}

void FftTransform::RunFft(std::span<Sample> block, int m) {
    if (m < 0 || m > kMaxExponent) {
        throw std::invalid_argument("FFT exponent out of range");
    }
    const std::size_t n = std::size_t{1} << m;
    // Checked before the table is built, so a wrong size never costs a table.
    if (m > 0 && block.size() < n) {
        throw std::invalid_argument("FFT block shorter than the transform size");
    }
    if (m != cached_m_) {
        buildTable(m);
    }
    if (m == 0) {
        return;
    }
    Sample* x = block.data();
    const Sample* w = twiddles_.data();

    std::size_t windex = 1;
    for (std::size_t le = n / 2; le >= 1; le /= 2, windex *= 2) {
        for (std::size_t i = 0; i < n; i += 2 * le) {
            const Sample t = x[i] + x[i + le];
            x[i + le] = x[i] - x[i + le];
            x[i] = t;
        }
        for (std::size_t j = 1; j < le; ++j) {
            const Sample u = w[j * windex - 1];
            for (std::size_t i = j; i < n; i += 2 * le) {
                const Sample t = x[i] + x[i + le];
                const Sample d = x[i] - x[i + le];
                x[i + le] = Sample(u.real() * d.real() - u.imag() * d.imag(),
                                   u.real() * d.imag() + u.imag() * d.real());
                x[i] = t;
            }
        }
    }

    // Bit-reversal reordering into natural order.
    if (n < 3) {
        return;
    }
    std::size_t j = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        std::size_t k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
}

}  // namespace md::fft
