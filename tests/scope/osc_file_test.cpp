// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/osc_file.h"

#include "core/scope/waveform_decoder.h"
#include "waveform_frame_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace md::scope {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

std::int32_t Int32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return static_cast<std::int32_t>(value);
}

// Fields 1-18 take 92 bytes; with every text empty (4 bytes each) the whole
// capture is 92 + 6*4 + 4 + 4*8 + 4 + 4 + 1 + 4 + 300*4 + 120*4 = 1845 bytes.
TEST(OscFile, LayoutOfAnEmptyCapture) {
    WaveformRecord record;
    record.info.capture_type = 4;
    record.info.trigger_level = -250;
    record.info.coupling = 1;
    record.info.date_order = 2;
    record.info.date_b = 14;
    record.info.frequency = 1.5;
    record.info.hour = 9;
    record.info.time_base = 18;
    const std::string bytes = WriteOsc(record);
    ASSERT_EQ(bytes.size(), 1845u);
    EXPECT_EQ(bytes.substr(0, 20),
              Bytes({0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 14, 0, 0, 0, 0x34, 0xf8, 0xff, 0xff}));
    // -250 * 8 + 4 = -1996; the reader shifts it back.
    EXPECT_EQ(Int32At(bytes, 16), -1996);
    EXPECT_EQ(bytes.substr(20, 8), Bytes({0, 0, 0, 0, 0, 0, 0xf8, 0x3f}));  // 1.5
    EXPECT_EQ(Int32At(bytes, 64), 9);   // hour, after the five float64 and two int32
    EXPECT_EQ(Int32At(bytes, 88), 18);  // time_base
    EXPECT_EQ(bytes.substr(92, 4), Bytes({0xff, 0xfe, 0xff, 0x00}));  // empty reserved_text
}

TEST(OscFile, TextsAreUtf16WithALengthPrefix) {
    WaveformRecord record;
    record.info.unit = "mV";
    record.info.rate_label = std::string(300, 'x');
    record.info.period_text = "1.0 \xc2\xb5S";  // a non-ASCII character
    const std::string bytes = WriteOsc(record);
    EXPECT_NE(bytes.find(Bytes({0xff, 0xfe, 0xff, 0x02, 0x6d, 0x00, 0x56, 0x00, 0x00})),
              std::string::npos);  // "mV" followed by has_data
    EXPECT_NE(bytes.find(Bytes({0xff, 0xfe, 0xff, 0xff, 0x2c, 0x01, 'x', 0})), std::string::npos);
    EXPECT_NE(bytes.find(
                  Bytes({0xff, 0xfe, 0xff, 0x06, '1', 0, '.', 0, '0', 0, ' ', 0, 0xb5, 0, 'S', 0})),
              std::string::npos);
    EXPECT_EQ(ReadOsc(bytes), record);
}

TEST(OscFile, DecodedCaptureSurvivesARoundTrip) {
    WaveformStore store;
    testing::WaveformFrameBuilder frame;
    frame.set(0, 4).set(1, 13).set(2, 10).set(7, 170).set(8, 100).set(36, 100).set(52, 6);
    frame.set(19, 3).set(42, 3).set(43, 28).set(390, 12).set(400, 99).set(300, 250);
    ASSERT_EQ(DecodeWaveformFrame(store, frame.text()).status,
              WaveformDecodeResult::Status::Decoded);
    const WaveformRecord& record = store[6];
    EXPECT_EQ(record.info.trigger_level, -140000);
    EXPECT_EQ(ReadOsc(WriteOsc(record)), record);
}

TEST(OscFile, DamagedImagesAreRejected) {
    WaveformRecord record;
    record.info.vpp_text = "2.00 V";
    const std::string good = WriteOsc(record);
    const std::size_t vpp_text = good.find(Bytes({0xff, 0xfe, 0xff, 0x06}));
    ASSERT_NE(vpp_text, std::string::npos);

    std::string wrong_count = good;
    wrong_count[0] = 2;
    std::string ansi_text = good;
    ansi_text[vpp_text + 1] = 0x06;  // no UTF-16 marker
    std::string long_text = good;
    long_text.replace(vpp_text + 3, 1, Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}));
    std::string bad_flag = good;
    bad_flag[good.size() - 1685] = 2;  // has_data, before the slot and the 420 floats
    for (const std::string& bad : {good.substr(0, good.size() - 1), good + '\0', wrong_count,
                                   ansi_text, long_text, bad_flag, std::string()}) {
        EXPECT_THROW(ReadOsc(bad), OscFormatError);
    }
}

// A Single capture on the 200 mV range, written by an independent packer of the
// file layout.
WaveformRecord SingleCapture() {
    WaveformRecord r;
    r.slot = 7;
    r.has_data = true;
    for (int i = 0; i < kSampleCount; ++i)
        r.samples[i] = static_cast<float>(i * 0.5 - 10);
    for (int i = 0; i < kSpectrumCount; ++i)
        r.spectrum[i] = static_cast<float>(i % 16);
    WaveformInfo& info = r.info;
    info.capture_type = 4;
    info.trigger_level = -250;
    info.coupling = 1;
    info.date_order = 1;
    info.date_a = 7;
    info.date_b = 14;
    info.year = 2020;
    info.hour = 9;
    info.minute = 30;
    info.second = 5;
    info.speed = 1;
    info.time_base = 1;
    info.frequency = 10.0;
    info.period = 10000.0;
    info.minimum = -200.0;
    info.maximum = 200.0;
    info.frequency_text = "10.00 Hz";
    info.period_text = "100.00 mS";
    info.rate_label = "500Sps";
    info.volts_per_div_label = "200.0 mV/div";
    info.vpp_text = "400 mV";
    info.trigger_edge = 3;
    info.volts_per_div = 200.0;
    info.period_start = 92.0;
    info.period_end = 142.0;
    info.vpp = 400.0;
    info.unit = "mV";
    return r;
}

TEST(OscFile, GoldenFileByteForByte) {
    std::ifstream file(std::string(MD_SHARED_FIXTURES) + "/scope_single_capture.osc",
                       std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(golden.size(), 1931u);
    EXPECT_TRUE(WriteOsc(SingleCapture()) == golden);
    EXPECT_EQ(ReadOsc(golden), SingleCapture());
}

TEST(OscFile, DefaultFileNameHasNoLeadingZeros) {
    EXPECT_EQ(DefaultOscFileName(2020, 7, 14, 9, 30, 5), "2020-7-14 9-30-5.osc");
}

}  // namespace
}  // namespace md::scope
