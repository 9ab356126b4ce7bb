// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/osc_file.h"

#include "core/base/archive_reader.h"
#include "core/base/archive_writer.h"
#include "core/base/format_text.h"

#include <cstdint>

namespace md::scope {

namespace {

constexpr int kCaptureTypeBits = 3;

// The capture's fields in the archive's primitives.
class OscWriter {
  public:
    void u8(std::uint8_t value) { out_.number(value); }
    void u32(std::uint32_t value) { out_.number(value); }
    void i32(std::int32_t value) { out_.number(value); }
    void f32(float value) { out_.number(value); }
    void f64(double value) { out_.number(value); }
    void text(const std::string& text) { out_.text(text); }

    std::string take() { return out_.take(); }

  private:
    base::ArchiveWriter out_;
};

// The capture's fields, each read under its name so that an error says which.
class OscReader {
  public:
    explicit OscReader(std::string_view bytes) : in_(bytes) {}

    std::uint8_t u8(const char* field) { return in_.number<std::uint8_t>(field); }
    std::int32_t i32(const char* field) { return in_.number<std::int32_t>(field); }
    float f32(const char* field) { return in_.number<float>(field); }
    double f64(const char* field) { return in_.number<double>(field); }
    std::string text(const char* field) { return in_.wideText(field); }

    std::size_t offset() const { return in_.offset(); }
    void expectEnd() const { in_.expectEnd("the capture"); }
    [[noreturn]] void fail(const std::string& what, std::size_t at) const { in_.fail(what, at); }

  private:
    base::ArchiveReader in_;
};

WaveformRecord ReadCapture(std::string_view bytes) {
    OscReader in(bytes);
    WaveformRecord record;
    WaveformInfo& info = record.info;
    if (in.i32("capture count") != 0) {
        in.fail("the file does not start with a single capture", 0);
    }
    info.coupling = in.i32("coupling");
    info.date_order = in.i32("date_order");
    info.date_b = in.i32("date_b");
    const std::int32_t packed = in.i32("trigger level and capture type");
    info.trigger_level = packed >> kCaptureTypeBits;
    info.capture_type = packed & ((1 << kCaptureTypeBits) - 1);
    info.frequency = in.f64("frequency");
    info.period = in.f64("period");
    info.reserved_int = in.i32("reserved_int");
    info.reserved_real = in.f64("reserved_real");
    info.minimum = in.f64("minimum");
    info.maximum = in.f64("maximum");
    info.hour = in.i32("hour");
    info.minute = in.i32("minute");
    info.date_a = in.i32("date_a");
    info.page = in.i32("page");
    info.second = in.i32("second");
    info.speed = in.i32("speed");
    info.time_base = in.i32("time_base");
    info.reserved_text = in.text("reserved_text");
    info.frequency_text = in.text("frequency_text");
    info.period_text = in.text("period_text");
    info.rate_label = in.text("rate_label");
    info.volts_per_div_label = in.text("volts_per_div_label");
    info.vpp_text = in.text("vpp_text");
    info.trigger_edge = in.i32("trigger_edge");
    info.volts_per_div = in.f64("volts_per_div");
    info.period_start = in.f64("period_start");
    info.period_end = in.f64("period_end");
    info.vpp = in.f64("vpp");
    info.year = in.i32("year");
    info.unit = in.text("unit");
    const std::uint8_t has_data = in.u8("data flag");
    if (has_data > 1) {
        in.fail("the data flag is neither 0 nor 1", in.offset() - 1);
    }
    record.has_data = has_data == 1;
    record.slot = in.i32("slot");
    for (float& sample : record.samples) {
        sample = in.f32("sample");
    }
    for (float& value : record.spectrum) {
        value = in.f32("spectrum value");
    }
    in.expectEnd();
    return record;
}

}  // namespace

std::string WriteOsc(const WaveformRecord& record) {
    const WaveformInfo& info = record.info;
    OscWriter out;
    out.i32(0);  // one capture
    out.i32(info.coupling);
    out.i32(info.date_order);
    out.i32(info.date_b);
    // Two's complement wrap, as the 32-bit field holds it.
    out.u32(static_cast<std::uint32_t>(static_cast<std::int64_t>(info.trigger_level) *
                                           (1 << kCaptureTypeBits) +
                                       info.capture_type));
    out.f64(info.frequency);
    out.f64(info.period);
    out.i32(info.reserved_int);
    out.f64(info.reserved_real);
    out.f64(info.minimum);
    out.f64(info.maximum);
    out.i32(info.hour);
    out.i32(info.minute);
    out.i32(info.date_a);
    out.i32(info.page);
    out.i32(info.second);
    out.i32(info.speed);
    out.i32(info.time_base);
    out.text(info.reserved_text);
    out.text(info.frequency_text);
    out.text(info.period_text);
    out.text(info.rate_label);
    out.text(info.volts_per_div_label);
    out.text(info.vpp_text);
    out.i32(info.trigger_edge);
    out.f64(info.volts_per_div);
    out.f64(info.period_start);
    out.f64(info.period_end);
    out.f64(info.vpp);
    out.i32(info.year);
    out.text(info.unit);
    out.u8(record.has_data ? 1 : 0);
    out.i32(record.slot);
    for (float sample : record.samples) {
        out.f32(sample);
    }
    for (float value : record.spectrum) {
        out.f32(value);
    }
    return out.take();
}

WaveformRecord ReadOsc(std::string_view bytes) {
    try {
        return ReadCapture(bytes);
    } catch (const base::ArchiveReadError& error) {
        throw OscFormatError("damaged .osc file: " + std::string(error.what()) + " (byte " +
                             std::to_string(error.at()) + ")");
    }
}

std::string DefaultOscFileName(int year, int month, int day, int hour, int minute, int second) {
    return base::FormatText("%d-%d-%d %d-%d-%d.osc", year, month, day, hour, minute, second);
}

}  // namespace md::scope
