// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/fft_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace md::fft {

namespace {

constexpr int kMaxExponent = 30;

// Two complex samples (real, imaginary, real, imaginary) in one vector
// register; the compiler's vector extension maps it to SSE on x86-64 and to
// NEON on ARM. Each lane does the arithmetic the scalar code would do, in
// the same order, so the results are bit for bit those of scalar code.
using Pair = float __attribute__((vector_size(16)));

inline Pair Load(const float* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(float* p, Pair v) {
    std::memcpy(p, &v, sizeof v);
}

// (a - b) * w for two samples at once: re = wr*dr - wi*di, im = wr*di + wi*dr,
// with the factors stored as (wr, wr, wr', wr') and (-wi, wi, -wi', wi').
inline Pair Rotate(Pair d, Pair wr, Pair wi) {
    return wr * d + wi * __builtin_shufflevector(d, d, 1, 0, 3, 2);
}

// One stage of half-length le >= 4 on the blocks of 2 le samples: the
// butterflies a' = a + b, b' = (a - b) * w[j], two of them per step. `w`
// holds eight floats per two factors (see Rotate).
void Stage(float* x, std::size_t n, std::size_t le, const float* w) {
    for (std::size_t start = 0; start < n; start += 2 * le) {
        float* a = x + 2 * start;
        float* b = a + 2 * le;
        for (std::size_t j = 0; j < 2 * le; j += 4) {
            const Pair va = Load(a + j);
            const Pair vb = Load(b + j);
            Store(a + j, va + vb);
            Store(b + j, Rotate(va - vb, Load(w + 2 * j), Load(w + 2 * j + 4)));
        }
    }
}

// The last two stages at once, on four neighbouring samples x[i .. i+3]:
// their twiddle factors are 1 and -j, so they need no multiplication at all.
// The four results go straight to their bit-reversed places in `out`: for i
// a multiple of 4 they are r, r + N/2, r + N/4 and r + 3N/4, where r is the
// reversal of i.
inline void LastTwoStages(const float* x, float* out, std::size_t r, std::size_t quarter) {
    const Pair v0 = Load(x);      // x0, x1
    const Pair v1 = Load(x + 4);  // x2, x3
    const Pair t = v0 + v1;       // t0, t1
    const Pair d = v0 - v1;       // d0, x1 - x3
    // (x1 - x3) * -j = (im, -re)
    const Pair turned = __builtin_shufflevector(d, d, 0, 1, 3, 2) * Pair{1.0f, 1.0f, 1.0f, -1.0f};
    const Pair plus_minus = {1.0f, 1.0f, -1.0f, -1.0f};
    float y[8];
    const Pair first = __builtin_shufflevector(t, t, 0, 1, 0, 1) +
                       __builtin_shufflevector(t, t, 2, 3, 2, 3) * plus_minus;
    const Pair second = __builtin_shufflevector(turned, turned, 0, 1, 0, 1) +
                        __builtin_shufflevector(turned, turned, 2, 3, 2, 3) * plus_minus;
    std::memcpy(y, &first, sizeof first);
    std::memcpy(y + 4, &second, sizeof second);
    std::memcpy(out + 2 * r, y, 2 * sizeof(float));
    std::memcpy(out + 2 * (r + 2 * quarter), y + 2, 2 * sizeof(float));
    std::memcpy(out + 2 * (r + quarter), y + 4, 2 * sizeof(float));
    std::memcpy(out + 2 * (r + 3 * quarter), y + 6, 2 * sizeof(float));
}

}  // namespace

void FftTransform::buildTable(int m) {
    stage_twiddles_.clear();
    stage_twiddles_.shrink_to_fit();
    reversal_.clear();
    reversal_.shrink_to_fit();
    reordered_.clear();
    reordered_.shrink_to_fit();
    cached_m_ = 0;
    if (m == 0) {
        return;
    }
    const std::size_t n = std::size_t{1} << m;
    // W[k] = exp(-j*2*pi*(k+1)/N), k = 0 .. N/2 - 2. A running product in
    // extended precision keeps the accumulated rounding error far below
    // single precision even for the largest sizes.
    std::vector<Sample> table(n / 2 > 0 ? n / 2 - 1 : 0);  // may throw std::bad_alloc
    const long double t = 8.0L * std::atan(1.0L) / static_cast<long double>(n);
    const std::complex<long double> step(std::cos(t), -std::sin(t));
    std::complex<long double> w = step;
    for (Sample& entry : table) {
        entry = Sample(static_cast<float>(w.real()), static_cast<float>(w.imag()));
        w *= step;
    }
    // Each stage of half-length le >= 4 multiplies by 1 (j = 0, exact) and
    // W[j * N / (2 le) - 1] for j = 1 .. le - 1; stored one stage after the
    // other, so that the inner loop reads its factors in order.
    std::vector<float> stages;
    stages.reserve(4 * n);
    for (std::size_t le = n / 2, stride = 1; le >= 4; le /= 2, stride *= 2) {
        for (std::size_t j = 0; j < le; j += 2) {
            const Sample w0 = j == 0 ? Sample(1.0f, 0.0f) : table[j * stride - 1];
            const Sample w1 = table[(j + 1) * stride - 1];
            stages.insert(stages.end(), {w0.real(), w0.real(), w1.real(), w1.real(), -w0.imag(),
                                         w0.imag(), -w1.imag(), w1.imag()});
        }
    }
    // The bit reversal of every fourth position (the rest follows from it,
    // see LastTwoStages), and the buffer the last stages write into.
    std::vector<std::uint32_t> reversal(n >= 4 ? n / 4 : 0);
    for (std::size_t q = 0; q < reversal.size(); ++q) {
        std::uint32_t reversed = 0;
        for (int bit = 0; bit < m; ++bit) {
            reversed |= static_cast<std::uint32_t>(((4 * q) >> bit) & 1U) << (m - 1 - bit);
        }
        reversal[q] = reversed;
    }
    std::vector<Sample> reordered(n >= 4 ? n : 0);
    stage_twiddles_ = std::move(stages);
    reversal_ = std::move(reversal);
    reordered_ = std::move(reordered);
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
    // A complex<float> is two floats, real part first.
    float* x = reinterpret_cast<float*>(block.data());
    const float* w = stage_twiddles_.data();

    for (std::size_t le = n / 2; le >= 4; le /= 2) {
        Stage(x, n, le, w);
        w += 4 * le;
    }
    if (n >= 4) {
        float* out = reinterpret_cast<float*>(reordered_.data());
        for (std::size_t q = 0; q < reversal_.size(); ++q) {
            LastTwoStages(x + 8 * q, out, reversal_[q], n / 4);
        }
        std::copy(reordered_.begin(), reordered_.end(), block.begin());
    } else {  // two samples: one butterfly, nothing to reorder
        const Sample a = block[0];
        block[0] = a + block[1];
        block[1] = a - block[1];
    }
}

}  // namespace md::fft
