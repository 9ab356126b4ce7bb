// SPDX-License-Identifier: GPL-3.0-or-later
// The meter in oscilloscope mode: it announces the mode (A2 A2 A2 A2), sends
// the ten waveform memories (slots 1..10: HOLD, REC, FFT and Single captures
// and empty slots), then a live capture (slot 0) every second. Each capture is
// a waveform frame: E0 E0 and 512 payload bytes, multi-byte numbers high byte
// first, sample codes around the zero line 135.

#include "sim/meter_scenario.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace md::sim {
namespace {

constexpr std::int64_t kAnnounceDelayMs = 300;
constexpr std::int64_t kMemoryDelayMs = 800;
constexpr std::int64_t kFirstLiveDelayMs = 3000;
constexpr std::int64_t kLivePeriodMs = 1000;
constexpr int kLiveFramesPerSetting = 5;

constexpr std::uint8_t kAnnouncement = 0xA2;
constexpr std::uint8_t kWaveformMarker = 0xE0;
constexpr std::size_t kPayloadSize = 512;
constexpr int kZeroCode = 135;
constexpr int kSampleCount = 300;
constexpr int kSpectrumPoints = 250;  // the meter's transform, of which 120 bins are sent
constexpr int kSamplesPerDivision = 25;
// The meter counts sample positions 8 ahead of the graph.
constexpr int kPeriodPositionOffset = 8;
constexpr double kPi = 3.14159265358979323846;

enum class Shape { Sine, Square, Triangle };

// One capture as the meter describes it.
struct Capture {
    int capture_type = 0;    // 0 none, 1 HOLD, 2 REC, 3 FFT, 4 Single
    int time_base = 6;       // row of the time-base table
    int vertical_scale = 7;  // row of the vertical-scale table
    Shape shape = Shape::Sine;
    double cycles = 3.0;      // periods over the 300 samples
    double amplitude = 60.0;  // in codes
    double offset = 0.0;      // in codes
    int coupling = 1;
    int trigger_edge = 1;
    int page = 0;
    int label_kind = 0;  // 0: time-base label, 1: sample-rate label
    int slot = 0;
};

// Texts that would make the frame dispatcher act inside a waveform block.
constexpr std::array<const char*, 3> kForbiddenTexts{"f8f8f8f8", "a2a2", "e0e0"};

double ShapeValue(Shape shape, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (shape) {
        case Shape::Square:
            return cycle < 0.5 ? 1.0 : -1.0;
        case Shape::Triangle:
            return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
        case Shape::Sine:
            break;
    }
    return std::sin(2.0 * kPi * cycle);
}

void PutWord(Bytes& payload, std::size_t offset, int value) {
    payload[offset] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    payload[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    char pair[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%.2x", b);
        text += pair;
    }
    return text;
}

// Nudges payload bytes by one until no forbidden text appears in the hex text
// of the frame past its marker. Slot, type and scale bytes are never touched.
void AvoidMarkerTexts(Bytes& payload) {
    const auto fixed = [](std::size_t index) {
        return index == 0 || index == 1 || index == 2 || index == 52;
    };
    for (int round = 0; round < 64; ++round) {
        const std::string text = "e0e0" + Hex(payload);
        std::size_t found = std::string::npos;
        for (const char* forbidden : kForbiddenTexts) {
            found = std::min(found, text.find(forbidden, 2));
        }
        if (found == std::string::npos) {
            return;
        }
        std::size_t index = found < 4 ? 0 : (found - 4) / 2;
        while (fixed(index)) {
            ++index;
        }
        payload[index] = static_cast<std::uint8_t>(payload[index] ^ 0x01);
    }
}

class ScopeScenario : public MeterScenario {
  public:
    explicit ScopeScenario(const ScenarioContext& context) : random_(context.random) {}

    void start(std::int64_t now_ms) override {
        started_ms_ = now_ms;
        announced_ = false;
        memories_sent_ = false;
        next_live_ms_ = now_ms + kFirstLiveDelayMs;
        live_frames_ = 0;
    }

    void tick(std::int64_t now_ms, Bytes& out) override {
        if (!announced_ && now_ms >= started_ms_ + kAnnounceDelayMs) {
            out.insert(out.end(), 4, kAnnouncement);
            announced_ = true;
        }
        if (announced_ && !memories_sent_ && now_ms >= started_ms_ + kMemoryDelayMs) {
            for (int slot = 1; slot <= 10; ++slot) {
                appendFrame(memoryCapture(slot), now_ms, out);
            }
            memories_sent_ = true;
        }
        // After a long pause (the host stopped ticking) send one frame, not a backlog.
        if (now_ms - next_live_ms_ > 10 * kLivePeriodMs) {
            next_live_ms_ = now_ms;
        }
        while (memories_sent_ && next_live_ms_ <= now_ms) {
            appendFrame(liveCapture(live_frames_++), next_live_ms_, out);
            next_live_ms_ += kLivePeriodMs;
        }
    }

  private:
    static Capture memoryCapture(int slot) {
        Capture c;
        c.slot = slot;
        switch (slot) {
            case 1:
            case 5:
                c.capture_type = 1;  // HOLD
                c.shape = Shape::Sine;
                c.time_base = slot == 1 ? 6 : 9;
                break;
            case 2:
            case 6:
                c.capture_type = 2;  // REC
                c.shape = Shape::Square;
                c.time_base = 5;
                c.page = slot == 2 ? 1 : 3;
                c.label_kind = 1;
                break;
            case 3:
            case 7:
                c.capture_type = 3;  // FFT
                c.shape = Shape::Sine;
                c.time_base = 16;
                c.cycles = 6.0;
                c.vertical_scale = 10;
                break;
            case 4:
                c.capture_type = 4;  // Single
                c.shape = Shape::Triangle;
                c.time_base = 12;
                c.trigger_edge = 3;
                break;
            default:
                c.capture_type = 0;  // an empty memory: a flat line
                c.amplitude = 0.0;
                break;
        }
        return c;
    }

    static Capture liveCapture(int frame) {
        static constexpr std::array<Shape, 3> kShapes{Shape::Sine, Shape::Square, Shape::Triangle};
        static constexpr std::array<int, 3> kTimeBases{6, 9, 13};
        static constexpr std::array<int, 3> kScales{7, 6, 10};
        const std::size_t setting = static_cast<std::size_t>(frame / kLiveFramesPerSetting) % 3;
        Capture c;
        c.shape = kShapes[setting];
        c.time_base = kTimeBases[setting];
        c.vertical_scale = kScales[setting];
        c.cycles = 2.0 + static_cast<double>(setting);
        c.offset = 5.0 * std::sin(frame * 0.7);
        c.trigger_edge = 1 + frame % 2;
        return c;
    }

    void appendFrame(const Capture& c, std::int64_t now_ms, Bytes& out) {
        Bytes payload(kPayloadSize, 0);
        payload[0] = static_cast<std::uint8_t>(c.capture_type);
        payload[1] = static_cast<std::uint8_t>(c.time_base);
        payload[2] = static_cast<std::uint8_t>(c.vertical_scale);

        const double phase0 = random_.uniform();
        int highest = 0;
        int lowest = 255;
        for (int i = 0; i < kSampleCount; ++i) {
            const double phase = phase0 + c.cycles * i / kSampleCount;
            const double noise = c.amplitude > 0 ? 1.2 * random_.normal() : 0.0;
            const int code = std::clamp(
                static_cast<int>(std::lround(kZeroCode + c.offset +
                                             c.amplitude * ShapeValue(c.shape, phase) + noise)),
                0, 255);
            payload[80 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(code);
            highest = std::max(highest, code);
            lowest = std::min(lowest, code);
        }
        payload[7] = static_cast<std::uint8_t>(highest);
        payload[8] = static_cast<std::uint8_t>(lowest);
        payload[10] = static_cast<std::uint8_t>(c.coupling);
        payload[11] = 0;  // Fast
        payload[18] = static_cast<std::uint8_t>(c.page);
        payload[19] = static_cast<std::uint8_t>(c.trigger_edge);

        // The measured period: from the first rising crossing, one period long.
        const int period_samples = static_cast<int>(std::lround(kSampleCount / c.cycles));
        const double to_next_cycle = 1.0 - (phase0 - std::floor(phase0));
        const int start = static_cast<int>(to_next_cycle * period_samples) + kPeriodPositionOffset;
        PutWord(payload, 30, start);
        PutWord(payload, 32, start + period_samples);
        payload[36] = static_cast<std::uint8_t>(kZeroCode + 10);

        if (c.capture_type == 3) {
            // The meter's own readings: Vp-p in counts of the range's resolution (1 mV on
            // the 100 mV range), the frequency in kHz-of-a-MHz counts, the period in 0.1 ns.
            const double divisions_per_period =
                static_cast<double>(kSampleCount) / kSamplesPerDivision / c.cycles;
            const double period_ns = divisions_per_period * 500.0;  // 0.5 us/div
            PutWord(payload, 12, (highest - lowest) * 4);
            PutWord(payload, 14, static_cast<int>(std::lround(1e6 / period_ns)));
            PutWord(payload, 16, static_cast<int>(std::lround(period_ns * 10)));
            payload[35] = 3;  // MHz
            // The meter's spectrum has a bin per 1/250 of the sample rate
            // (25 samples a division): the signal's peak is in the bin of its
            // frequency, as the readout's bin frequencies say.
            const double peak_bin = c.cycles * kSpectrumPoints / kSampleCount;
            for (int i = 0; i < 120; ++i) {
                const double d = (i - peak_bin) / 2.0;
                const double level = 180.0 * std::exp(-d * d) + 4.0 + 2.0 * random_.uniform();
                payload[390 + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(std::clamp(static_cast<int>(level), 0, 255));
            }
        } else {
            payload[35] = 1;
        }

        // The meter's clock: 2026-12-15, counting from 10:00:00 with the link time.
        const std::int64_t seconds = now_ms / 1000;
        payload[40] = 20;
        payload[41] = 26;
        payload[42] = 12;
        payload[43] = 15;
        payload[44] = static_cast<std::uint8_t>(10 + seconds / 3600 % 14);
        payload[45] = static_cast<std::uint8_t>(seconds / 60 % 60);
        payload[46] = static_cast<std::uint8_t>(seconds % 60);
        payload[47] = 0;
        payload[50] = static_cast<std::uint8_t>(c.label_kind);
        payload[52] = static_cast<std::uint8_t>(c.slot);

        AvoidMarkerTexts(payload);
        out.push_back(kWaveformMarker);
        out.push_back(kWaveformMarker);
        out.insert(out.end(), payload.begin(), payload.end());
    }

    SimRandom& random_;
    std::int64_t started_ms_ = 0;
    bool announced_ = false;
    bool memories_sent_ = false;
    std::int64_t next_live_ms_ = 0;
    int live_frames_ = 0;
};

}  // namespace

std::unique_ptr<MeterScenario> MakeScopeScenario(const ScenarioContext& context) {
    return std::make_unique<ScopeScenario>(context);
}

}  // namespace md::sim
