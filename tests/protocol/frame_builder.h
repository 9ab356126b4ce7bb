// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds meter frames byte by byte for the protocol tests, the fixture and the
// benchmark.
#include "core/base/hex_text.h"
#include "core/protocol/measurement_modes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace md::test {

class FrameBuilder {
  public:
    // A frame of the mode's length: A0, 8N (live) or 9N (saved), zeros, A1.
    FrameBuilder(protocol::DisplayMode mode, bool live)
        : bytes_(protocol::MeasurementModeOf(mode).frame_chars / 2, 0) {
        bytes_.front() = 0xA0;
        bytes_[1] = static_cast<std::uint8_t>((live ? 0x80 : 0x90) | static_cast<int>(mode));
        bytes_.back() = 0xA1;
    }

    FrameBuilder& byte(std::size_t k, std::uint8_t value) {
        bytes_.at(k) = value;
        return *this;
    }
    FrameBuilder& bytes(std::size_t k, std::initializer_list<std::uint8_t> values) {
        for (const std::uint8_t value : values)
            byte(k++, value);
        return *this;
    }
    // Little-endian IEEE 754 single.
    FrameBuilder& f32(std::size_t k, float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        return bytes(
            k, {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)});
    }
    // Up to four unit characters, zero-filled.
    FrameBuilder& unit(std::size_t k, std::string_view text) {
        for (std::size_t i = 0; i < 4; ++i) {
            byte(k + i, i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
        }
        return *this;
    }

    const std::vector<std::uint8_t>& data() const { return bytes_; }
    std::string hex() const { return base::ToHex(bytes_.data(), bytes_.size()); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// A plausible frame of each display mode: clock 2025-12-31 09:05:07, 24-hour
// clock with month before day where the mode carries the clock format.
inline FrameBuilder SampleFrame(protocol::DisplayMode mode, bool live) {
    FrameBuilder f(mode, live);
    const std::initializer_list<std::uint8_t> clock = {0x25, 0x12, 0x31, 0x09, 0x05, 0x07};
    switch (mode) {
        case protocol::DisplayMode::Basic:
            f.byte(2, 2).byte(3, 0x01).f32(4, 1.234f).f32(8, 6).unit(12, "VDC ").byte(16, 2);
            f.bytes(17, clock).byte(23, 0x03);
            break;
        case protocol::DisplayMode::MaxMinAvg:
            f.byte(2, 1).f32(4, 229.5f).f32(8, 231.2f).f32(12, 228.1f).f32(16, 229.7f);
            f.f32(20, 600).byte(24, 0xFF).unit(25, "VAC").unit(29, "VAC").unit(33, "VAC");
            f.unit(37, "VAC").bytes(41, {0x09, 0x01, 0x00, 0x09, 0x02, 0x30, 0x00, 0x01, 0x15});
            f.bytes(50, clock);
            break;
        case protocol::DisplayMode::Relative:
            f.byte(2, 4).byte(3, 0x04).f32(4, 1520).f32(8, 1500).f32(12, 20).f32(16, 60000);
            f.unit(20, "ko").byte(24, 2).bytes(25, clock).byte(31, 0x03);
            break;
        case protocol::DisplayMode::Peak:
            f.byte(2, 1).f32(4, 325.1f).f32(8, 330.4f).f32(12, -329.8f).f32(16, 0.3f);
            f.f32(20, 600).unit(24, "VAC").byte(28, 0xFF);
            f.bytes(29, {0x09, 0x01, 0x00, 0x09, 0x02, 0x30, 0x00, 0x00, 0x30}).bytes(38, clock);
            break;
        case protocol::DisplayMode::DcAc:
            f.byte(2, 21).f32(4, 12.01f).f32(8, 0.35f).f32(12, 12.02f).unit(16, "V");
            f.f32(20, 60).byte(24, 2).byte(25, 3).bytes(26, clock).byte(32, 0x03);
            break;
        case protocol::DisplayMode::AcDual:
            f.f32(3, 230.2f).unit(7, "VAC").byte(11, 4).f32(12, 600).f32(16, 50.01f);
            f.unit(20, "HZ  ").bytes(24, clock).byte(30, 0x03);
            break;
        case protocol::DisplayMode::Frequency:
            f.f32(3, 1000).f32(7, 0.5f).bytes(11, clock).byte(17, 0x03);
            break;
    }
    return f;
}

}  // namespace md::test
