// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/frame_encoders.h"

#include <cstring>
#include <stdexcept>

namespace md::sim {
namespace {

constexpr std::uint8_t kHeader = 0xA0;
constexpr std::uint8_t kTrailer = 0xA1;

// Builds a frame of a fixed size field by field at explicit byte positions,
// so each encoder reads like the layout table it follows.
class FrameWriter {
  public:
    FrameWriter(protocol::DisplayMode mode, bool saved) : bytes_(FrameSize(mode), 0x00) {
        bytes_[0] = kHeader;
        bytes_[1] = static_cast<std::uint8_t>((saved ? 0x90 : 0x80) | static_cast<int>(mode));
        bytes_.back() = kTrailer;
    }

    void byte(std::size_t k, std::uint8_t value) { bytes_.at(k) = value; }

    void floatLe(std::size_t k, float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (std::size_t i = 0; i < 4; ++i) {
            byte(k + i, static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }

    // Four characters, padded with spaces (the decoders trim them).
    void unit(std::size_t k, const std::string& text) {
        for (std::size_t i = 0; i < 4; ++i) {
            byte(k + i, i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
        }
    }

    void bcd(std::size_t k, int value) {
        byte(k, static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10));
    }

    void time(std::size_t k, const MeterTime& t) {
        bcd(k, t.hour);
        bcd(k + 1, t.minute);
        bcd(k + 2, t.second);
    }

    void clock(std::size_t k, const MeterClock& c) {
        bcd(k, c.year);
        bcd(k + 1, c.month);
        bcd(k + 2, c.day);
        time(k + 3, c.time);
    }

    // Four 2-bit decimal counts: main reading, then the three sub-readings.
    void packedDecimals(std::size_t k, const FrameContent& content) {
        int packed = content.decimals_byte & 3;
        for (int slot = 0; slot < 3; ++slot) {
            packed |= (content.subs[slot].decimals_count & 3) << (2 * (slot + 1));
        }
        byte(k, static_cast<std::uint8_t>(packed));
    }

    // Bytes 2 to 23 of MaxMinAvg and Peak frames: function, flags, the main
    // value, the three secondary values and the overload limit.
    void statisticsValues(const FrameContent& content) {
        byte(2, content.function);
        byte(3, content.flags);
        floatLe(4, content.value);
        for (std::size_t slot = 0; slot < 3; ++slot) {
            floatLe(8 + 4 * slot, content.subs[slot].value);
        }
        floatLe(20, content.ol_value);
    }

    // The three secondary time stamps from k.
    void subTimes(std::size_t k, const FrameContent& content) {
        for (std::size_t slot = 0; slot < 3; ++slot) {
            time(k + 3 * slot, content.subs[slot].time);
        }
    }

    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::size_t FrameSize(protocol::DisplayMode mode) {
    switch (mode) {
        case protocol::DisplayMode::Basic:
            return 27;
        case protocol::DisplayMode::MaxMinAvg:
            return 59;
        case protocol::DisplayMode::Relative:
            return 35;
        case protocol::DisplayMode::Peak:
            return 47;
        case protocol::DisplayMode::DcAc:
            return 36;
        case protocol::DisplayMode::AcDual:
            return 34;
        case protocol::DisplayMode::Frequency:
            return 21;
    }
    throw std::invalid_argument("unknown display mode");
}

std::vector<std::uint8_t> EncodeBasicFrame(const FrameContent& c, bool saved) {
    FrameWriter frame(protocol::DisplayMode::Basic, saved);
    frame.byte(2, c.function);
    frame.byte(3, c.flags);
    frame.floatLe(4, c.value);
    frame.floatLe(8, c.ol_value);
    frame.unit(12, c.unit);
    frame.byte(16, c.decimals_byte);
    frame.clock(17, c.clock);
    frame.byte(23, c.clock_format);
    return frame.take();
}

std::vector<std::uint8_t> EncodeMaxMinAvgFrame(const FrameContent& c, bool saved) {
    FrameWriter frame(protocol::DisplayMode::MaxMinAvg, saved);
    frame.statisticsValues(c);
    frame.packedDecimals(24, c);
    frame.unit(25, c.unit);
    frame.unit(29, c.subs[0].unit);
    frame.unit(33, c.subs[1].unit);
    frame.unit(37, c.subs[2].unit);
    frame.subTimes(41, c);
    frame.clock(50, c.clock);
    return frame.take();
}

std::vector<std::uint8_t> EncodeRelativeFrame(const FrameContent& c, bool saved) {
    FrameWriter frame(protocol::DisplayMode::Relative, saved);
    frame.byte(2, c.function);
    frame.byte(3, c.flags);
    frame.floatLe(4, c.value);
    frame.floatLe(8, c.rel_reference);
    frame.floatLe(12, c.rel_value);
    frame.floatLe(16, c.ol_value);
    frame.unit(20, c.unit);
    frame.byte(24, c.decimals_byte);
    frame.clock(25, c.clock);
    frame.byte(31, c.clock_format);
    return frame.take();
}

std::vector<std::uint8_t> EncodePeakFrame(const FrameContent& c, bool saved) {
    FrameWriter frame(protocol::DisplayMode::Peak, saved);
    frame.statisticsValues(c);
    frame.unit(24, c.unit);
    frame.packedDecimals(28, c);
    frame.subTimes(29, c);
    frame.clock(38, c.clock);
    return frame.take();
}

std::vector<std::uint8_t> EncodeDcAcFrame(const FrameContent& c, bool saved) {
    FrameWriter frame(protocol::DisplayMode::DcAc, saved);
    frame.byte(2, c.function);
    frame.byte(3, c.flags);
    frame.floatLe(4, c.dcac_first);
    frame.floatLe(8, c.dcac_second);
    frame.floatLe(12, c.value);
    frame.unit(16, c.unit);
    frame.floatLe(20, c.ol_value);
    frame.byte(24, c.decimals_byte);
    frame.byte(25, c.dcac_kind);
    frame.clock(26, c.clock);
    frame.byte(32, c.clock_format);
    return frame.take();
}

std::vector<std::uint8_t> EncodeAcDualFrame(const FrameContent& c, bool saved) {
    FrameWriter frame(protocol::DisplayMode::AcDual, saved);
    frame.byte(2, c.flags);
    frame.floatLe(3, c.value);
    frame.unit(7, c.unit);
    frame.byte(11, c.decimals_byte);
    frame.floatLe(12, c.ol_value);
    frame.floatLe(16, c.second_value);
    frame.unit(20, c.second_unit);
    frame.clock(24, c.clock);
    frame.byte(30, c.clock_format);
    return frame.take();
}

std::vector<std::uint8_t> EncodeFrequencyFrame(const FrameContent& c, bool saved) {
    FrameWriter frame(protocol::DisplayMode::Frequency, saved);
    frame.byte(2, c.flags);
    frame.floatLe(3, c.value);
    frame.floatLe(7, c.duty_fraction);
    frame.clock(11, c.clock);
    frame.byte(17, c.clock_format);
    return frame.take();
}

std::vector<std::uint8_t> EncodeFrame(protocol::DisplayMode mode, const FrameContent& content,
                                      bool saved) {
    switch (mode) {
        case protocol::DisplayMode::Basic:
            return EncodeBasicFrame(content, saved);
        case protocol::DisplayMode::MaxMinAvg:
            return EncodeMaxMinAvgFrame(content, saved);
        case protocol::DisplayMode::Relative:
            return EncodeRelativeFrame(content, saved);
        case protocol::DisplayMode::Peak:
            return EncodePeakFrame(content, saved);
        case protocol::DisplayMode::DcAc:
            return EncodeDcAcFrame(content, saved);
        case protocol::DisplayMode::AcDual:
            return EncodeAcDualFrame(content, saved);
        case protocol::DisplayMode::Frequency:
            return EncodeFrequencyFrame(content, saved);
    }
    throw std::invalid_argument("unknown display mode");
}

}  // namespace md::sim
