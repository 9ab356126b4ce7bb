// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/scope_cursors.h"
#include "core/scope/waveform_decoder.h"
#include "sim/meter_scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace md::scope {
namespace {

std::string Hex(const sim::Bytes& bytes, std::size_t from, std::size_t count) {
    std::string text;
    char pair[3];
    for (std::size_t i = from; i < from + count; ++i) {
        std::snprintf(pair, sizeof pair, "%.2x", bytes[i]);
        text += pair;
    }
    return text;
}

// Runs the oscilloscope scenario for six seconds and decodes what it sent the
// way the program does.
TEST(ScopeScenario, AnnouncesThenSendsMemoriesAndLiveCaptures) {
    sim::SimulatorOptions options;
    sim::SimRandom random(7);
    const auto scenario = sim::MakeScenario("scope", {options, random});
    sim::Bytes out;
    scenario->start(0);
    for (std::int64_t now = 0; now <= 6000; now += 50) {
        scenario->tick(now, out);
    }
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(Hex(out, 0, 4), "a2a2a2a2");
    const std::size_t frame_bytes = kWaveformFrameTextLength / 2;
    ASSERT_EQ((out.size() - 4) % frame_bytes, 0u);
    const std::size_t frames = (out.size() - 4) / frame_bytes;
    EXPECT_EQ(frames, 10u + 4u);  // ten memories, live captures at 3, 4, 5 and 6 s

    WaveformStore store;
    for (std::size_t f = 0; f < frames; ++f) {
        const std::string text = Hex(out, 4 + f * frame_bytes, frame_bytes);
        // Nothing inside a block may look like another marker to the dispatcher.
        for (const char* marker : {"f8f8f8f8", "a2a2", "e0e0"}) {
            EXPECT_EQ(text.find(marker, 2), std::string::npos) << marker << " in frame " << f;
        }
        const WaveformDecodeResult result = DecodeWaveformFrame(store, text);
        ASSERT_EQ(result.status, WaveformDecodeResult::Status::Decoded);
        EXPECT_EQ(result.slot, f < 10 ? static_cast<int>(f) + 1 : 0);
    }
    const int types[] = {1, 2, 3, 4, 1, 2, 3, 0, 0, 0};
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_EQ(store[slot].info.capture_type, types[slot - 1]) << slot;
    }
    EXPECT_EQ(store[3].info.frequency_text, "1.000 MHz");
    EXPECT_EQ(store[3].info.period_text, "1000.0 nS");
    EXPECT_EQ(store[2].info.rate_label, "10KSa/s");
    // The FFT memory's spectrum peaks in the bin of the waveform's frequency.
    const auto& spectrum = store[3].spectrum;
    const auto peak = static_cast<int>(std::max_element(spectrum.begin(), spectrum.begin() + 120) -
                                       spectrum.begin());
    EXPECT_NE(ReadoutText(store[3].info, true, peak, spectrum[static_cast<std::size_t>(peak)])
                  .find("Freq:1.000MHz"),
              std::string::npos)
        << ReadoutText(store[3].info, true, peak, spectrum[static_cast<std::size_t>(peak)]);
    // A live 1 V/div sine of 2 cycles over 12 divisions at 1 ms/div: 6 ms, 166.67 Hz.
    const WaveformInfo& live = store[0].info;
    EXPECT_TRUE(store[0].has_data);
    EXPECT_EQ(live.frequency_text, "166.67 Hz");
    EXPECT_EQ(live.period_text, "6.000 mS");
    EXPECT_NEAR(live.vpp, 4.8, 0.5);
}

}  // namespace
}  // namespace md::scope
