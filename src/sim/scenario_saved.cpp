// SPDX-License-Identifier: GPL-3.0-or-later
// The meter sends its saved readings: the marker F8 F8 F8 F8, then a burst of
// saved-reading frames (A0 9N) of every display mode, then live frames again.

#include "sim/frame_encoders.h"
#include "sim/meter_model.h"
#include "sim/meter_scenario.h"

namespace md::sim {

std::unique_ptr<MeterScenario> MakeLiveScenario(const ScenarioContext& context);

namespace {

constexpr std::int64_t kBurstDelayMs = 500;
constexpr std::int64_t kLiveAfterBurstMs = 3000;
constexpr int kReadingsPerMode = 3;
constexpr std::uint8_t kSavedReadingsMarker = 0xF8;

class SavedScenario : public MeterScenario {
  public:
    explicit SavedScenario(const ScenarioContext& context)
        : model_(context.random), live_(MakeLiveScenario(context)) {}

    void start(std::int64_t now_ms) override {
        burst_ms_ = now_ms + kBurstDelayMs;
        burst_sent_ = false;
        live_started_ = false;
    }

    void tick(std::int64_t now_ms, Bytes& out) override {
        if (!burst_sent_ && now_ms >= burst_ms_) {
            appendBurst(out);
            burst_sent_ = true;
        }
        if (burst_sent_ && now_ms >= burst_ms_ + kLiveAfterBurstMs) {
            if (!live_started_) {
                live_->start(now_ms);
                live_started_ = true;
            }
            live_->tick(now_ms, out);
        }
    }

  private:
    // Readings stored one minute apart, oldest first, every mode in turn.
    void appendBurst(Bytes& out) {
        out.insert(out.end(), 4, kSavedReadingsMarker);
        std::int64_t stored_at_ms = 0;
        for (int mode = 0; mode < 7; ++mode) {
            for (int i = 0; i < kReadingsPerMode; ++i) {
                const auto display_mode = static_cast<protocol::DisplayMode>(mode);
                const Bytes frame =
                    EncodeFrame(display_mode, model_.screen(display_mode, stored_at_ms), true);
                out.insert(out.end(), frame.begin(), frame.end());
                stored_at_ms += 60000;
            }
        }
    }

    MeterModel model_;
    std::unique_ptr<MeterScenario> live_;
    std::int64_t burst_ms_ = 0;
    bool burst_sent_ = false;
    bool live_started_ = false;
};

}  // namespace

std::unique_ptr<MeterScenario> MakeSavedScenario(const ScenarioContext& context) {
    return std::make_unique<SavedScenario>(context);
}

}  // namespace md::sim
