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
        Set(1, 1);     // 50mS/div
        Set(2, 7);     // 1.00 V/div
        Set(7, 135);   // maximum on the zero line
        Set(8, 135);   // minimum on the zero line
        Word(32, 25);  // a period of 25 samples
        Set(40, 20);   // 2020
        Set(41, 20);
        for (int i = 80; i < 380; ++i)
            Set(i, 135);
    }
    WaveformFrameBuilder& Set(int offset, int value) {
        payload_.at(static_cast<std::size_t>(offset)) = static_cast<std::uint8_t>(value);
        return *this;
    }
    // A big-endian 16-bit field.
    WaveformFrameBuilder& Word(int offset, int value) {
        return Set(offset, value >> 8).Set(offset + 1, value & 0xff);
    }
    std::string Text() const {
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
