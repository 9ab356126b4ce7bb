// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/y_preset.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace md::recordings {
namespace {

constexpr std::array<std::string_view, 7> kUnipolar = {"VAC", "RES",  "Diode", "mVAC",
                                                       "AAC", "mAAC", "uAAC"};
constexpr std::array<std::string_view, 5> kBipolar = {"VDC", "mVDC", "ADC", "mADC", "uADC"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, const std::string& function) {
    return std::find(names.begin(), names.end(), function) != names.end();
}

}  // namespace

std::optional<YRange> YPreset(const std::string& function, int decimals) {
    double top = 0;
    switch (decimals) {
        case 4:
            top = 5;
            break;
        case 3:
            top = 50;
            break;
        case 2:
            top = 500;
            break;
        case 1:
            top = 1000;
            break;
        default:
            return std::nullopt;
    }
    if (Contains(kUnipolar, function)) {
        if (decimals == 1 && function == "uAAC") {
            top = 5000;
        }
        return YRange{top, 0};
    }
    if (Contains(kBipolar, function)) {
        if (decimals == 1 && function == "uADC") {
            top = 5000;
        }
        return YRange{top, -top};
    }
    return std::nullopt;
}

YRange AutomaticYRange(double maximum, double minimum) {
    double h = (maximum - minimum) / 10;
    if (h == 0) {
        h = 0.01;
    }
    return YRange{maximum + h, minimum - h};
}

YRange PaddedYRange(double maximum, double minimum) {
    const double h = std::max((maximum - minimum) / 10, 0.01);
    return YRange{maximum + h, minimum - h};
}

}  // namespace md::recordings
