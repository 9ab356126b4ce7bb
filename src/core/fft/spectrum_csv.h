// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

namespace md::fft {

// A spectrum as comma-separated text: the header "Bin,Magnitude" (or
// "Bin,Power (dB)"), then one line per bin with the value written so that it
// reads back as the same number.
std::string SpectrumCsv(std::span<const double> values, bool power);

}  // namespace md::fft
