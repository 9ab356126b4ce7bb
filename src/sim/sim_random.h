// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The simulator's only source of chance: a seeded 64-bit Mersenne Twister with
// distributions of our own, so that one seed gives the same values on every
// standard library.

#include <cmath>
#include <cstdint>
#include <random>

namespace md::sim {

class SimRandom {
  public:
    explicit SimRandom(std::uint64_t seed) : engine_(seed) {}

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    bool chance(double probability) { return probability > 0 && uniform() < probability; }
    // Uniform integer in [low, high].
    int between(int low, int high) {
        return low + static_cast<int>(uniform() * static_cast<double>(high - low + 1));
    }
    // Standard normal (Box-Muller).
    double normal() {
        const double u1 = 1.0 - uniform();
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace md::sim
