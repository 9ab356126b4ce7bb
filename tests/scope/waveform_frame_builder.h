// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds the hex text of one waveform frame ("e0e0" + 512 payload bytes) from a
// few payload fields, so that each test states only the bytes it is about.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace md::scope::testing {

class WaveformFrameBuilder {
  public:
    WaveformFrameBuilder() {
        set(1, 1);     // 50mS/div
        set(2, 7);     // 1.00 V/div
        set(7, 135);   // maximum on the zero line
        set(8, 135);   // minimum on the zero line
        Word(32, 25);  // a period of 25 samples
        set(40, 20);   // 2020
        set(41, 20);
        for (int i = 80; i < 380; ++i)
            set(i, 135);
    }
    WaveformFrameBuilder& set(int offset, int value) {
        payload_.at(static_cast<std::size_t>(offset)) = static_cast<std::uint8_t>(value);
        return *this;
    }
    // A big-endian 16-bit field.
    WaveformFrameBuilder& Word(int offset, int value) {
        return set(offset, value >> 8).set(offset + 1, value & 0xff);
    }
    std::string text() const {
        std::string text = "e0e0";
        char pair[3];
        for (std::uint8_t byte : payload_) {
            std::snprintf(pair, sizeof pair, "%.2x", byte);
            text += pair;
        }
        return text;
    }

  private:
    std::array<std::uint8_t, 512> payload_{};
};

}  // namespace md::scope::testing
