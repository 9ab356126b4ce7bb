#include "scope/osc_file.h"

#include "recordings/archive_writer.h"
#include "recordings/text_encoding.h"
#include "scope/format_text.h"

#include <bit>
#include <cstdint>

namespace md::scope {

namespace {

constexpr std::uint8_t kTextMarker = 0xFF;
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;
constexpr std::uint16_t kLongLength = 0xFFFF;
constexpr int kCaptureTypeBits = 3;

// The capture's fields in the archive's primitives.
class OscWriter {
  public:
    void U8(std::uint8_t value) { out_.Number(value); }
    void U32(std::uint32_t value) { out_.Number(value); }
    void I32(std::int32_t value) { out_.Number(value); }
    void F32(float value) { out_.Number(value); }
    void F64(double value) { out_.Number(value); }
    void Text(const std::string& text) { out_.Text(text); }

    std::string Take() { return out_.Take(); }

  private:
    ArchiveWriter out_;
};

class OscReader {
  public:
    explicit OscReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(Little(8)); }

    std::string Text(const char* field) {
        const std::size_t start = offset_;
        if (U8() != kTextMarker || U16() != kUnicodeMarker) {
            Fail(std::string("text ") + field + " is not a UTF-16 text", start);
        }
        std::uint64_t length = U8();
        if (length == kTextMarker) {
            length = U16();
            if (length == kLongLength) {
                length = U32();
            }
        }
        if (length > (bytes_.size() - offset_) / 2) {
            Fail(std::string("text ") + field + " runs past the end", start);
        }
        std::u16string units(static_cast<std::size_t>(length), u'\0');
        for (char16_t& unit : units) {
            unit = U16();
        }
        return Utf16ToUtf8(units);
    }

    std::size_t offset() const { return offset_; }

    void ExpectEnd() const {
        if (offset_ != bytes_.size()) {
            Fail("unexpected data after the capture", offset_);
        }
    }

    [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
        throw OscFormatError("damaged .osc file: " + what + " (byte " + std::to_string(at) + ")");
    }

  private:
    std::uint64_t Little(int size) {
        if (bytes_.size() - offset_ < static_cast<std::size_t>(size)) {
            Fail("the file ends early", offset_);
        }
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value |= std::uint64_t{static_cast<std::uint8_t>(bytes_[offset_ + i])} << (8 * i);
        }
        offset_ += static_cast<std::size_t>(size);
        return value;
    }

    std::string_view bytes_;
    std::size_t offset_ = 0;
};

}  // namespace

std::string WriteOsc(const WaveformRecord& record) {
    const WaveformInfo& info = record.info;
    OscWriter out;
    out.I32(0);  // one capture
    out.I32(info.coupling);
    out.I32(info.date_order);
    out.I32(info.date_b);
    // Two's complement wrap, as the 32-bit field holds it.
    out.U32(static_cast<std::uint32_t>(static_cast<std::int64_t>(info.trigger_level) *
                                           (1 << kCaptureTypeBits) +
                                       info.capture_type));
    out.F64(info.frequency);
    out.F64(info.period);
    out.I32(info.reserved_int);
    out.F64(info.reserved_real);
    out.F64(info.minimum);
    out.F64(info.maximum);
    out.I32(info.hour);
    out.I32(info.minute);
    out.I32(info.date_a);
    out.I32(info.page);
    out.I32(info.second);
    out.I32(info.speed);
    out.I32(info.time_base);
    out.Text(info.reserved_text);
    out.Text(info.frequency_text);
    out.Text(info.period_text);
    out.Text(info.rate_label);
    out.Text(info.volts_per_div_label);
    out.Text(info.vpp_text);
    out.I32(info.trigger_edge);
    out.F64(info.volts_per_div);
    out.F64(info.period_start);
    out.F64(info.period_end);
    out.F64(info.vpp);
    out.I32(info.year);
    out.Text(info.unit);
    out.U8(record.has_data ? 1 : 0);
    out.I32(record.slot);
    for (float sample : record.samples) {
        out.F32(sample);
    }
    for (float value : record.spectrum) {
        out.F32(value);
    }
    return out.Take();
}

WaveformRecord ReadOsc(std::string_view bytes) {
    OscReader in(bytes);
    WaveformRecord record;
    WaveformInfo& info = record.info;
    if (in.I32() != 0) {
        in.Fail("the file does not start with a single capture", 0);
    }
    info.coupling = in.I32();
    info.date_order = in.I32();
    info.date_b = in.I32();
    const std::int32_t packed = in.I32();
    info.trigger_level = packed >> kCaptureTypeBits;
    info.capture_type = packed & ((1 << kCaptureTypeBits) - 1);
    info.frequency = in.F64();
    info.period = in.F64();
    info.reserved_int = in.I32();
    info.reserved_real = in.F64();
    info.minimum = in.F64();
    info.maximum = in.F64();
    info.hour = in.I32();
    info.minute = in.I32();
    info.date_a = in.I32();
    info.page = in.I32();
    info.second = in.I32();
    info.speed = in.I32();
    info.time_base = in.I32();
    info.reserved_text = in.Text("reserved_text");
    info.frequency_text = in.Text("frequency_text");
    info.period_text = in.Text("period_text");
    info.rate_label = in.Text("rate_label");
    info.volts_per_div_label = in.Text("volts_per_div_label");
    info.vpp_text = in.Text("vpp_text");
    info.trigger_edge = in.I32();
    info.volts_per_div = in.F64();
    info.period_start = in.F64();
    info.period_end = in.F64();
    info.vpp = in.F64();
    info.year = in.I32();
    info.unit = in.Text("unit");
    const std::uint8_t has_data = in.U8();
    if (has_data > 1) {
        in.Fail("the data flag is neither 0 nor 1", in.offset() - 1);
    }
    record.has_data = has_data == 1;
    record.slot = in.I32();
    for (float& sample : record.samples) {
        sample = in.F32();
    }
    for (float& value : record.spectrum) {
        value = in.F32();
    }
    in.ExpectEnd();
    return record;
}

std::string DefaultOscFileName(int year, int month, int day, int hour, int minute, int second) {
    return FormatText("%d-%d-%d %d-%d-%d.osc", year, month, day, hour, minute, second);
}

}  // namespace md::scope
