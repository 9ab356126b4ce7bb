// SPDX-License-Identifier: GPL-3.0-or-later
// Live measurement frames (A0 8N) at the configured rate, in one display mode
// or as a user exploring the meter: about a minute on each function, that
// function's display modes in turn.

#include "sim/frame_encoders.h"
#include "sim/meter_model.h"
#include "sim/meter_scenario.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace md::sim {
namespace {

constexpr std::int64_t kFunctionDwellMs = 60000;
constexpr std::int64_t kModeDwellMs = 15000;
constexpr MeterFunction kToured[] = {MeterFunction::Vdc, MeterFunction::Vac,
                                     MeterFunction::DcAcVolts, MeterFunction::Frequency};

class LiveScenario : public MeterScenario {
  public:
    explicit LiveScenario(const ScenarioContext& context)
        : model_(context.random),
          fixed_mode_(context.options.mode),
          period_ms_(std::max<std::int64_t>(
              1, static_cast<std::int64_t>(1000.0 / std::max(0.01, context.options.rate_hz)))) {}

    void start(std::int64_t now_ms) override {
        started_ms_ = now_ms;
        next_frame_ms_ = now_ms;
    }

    void tick(std::int64_t now_ms, Bytes& out) override {
        // After a long pause (the host stopped ticking) send one frame, not a backlog.
        if (now_ms - next_frame_ms_ > 10 * period_ms_) {
            next_frame_ms_ = now_ms;
        }
        while (next_frame_ms_ <= now_ms) {
            // The tour starts with the scenario; the meter's clock runs from
            // the dongle's start, so it never jumps back between scenarios.
            const auto [function, mode] = settingAt(next_frame_ms_ - started_ms_);
            const Bytes frame =
                EncodeFrame(mode, model_.screen(function, mode, next_frame_ms_), /*saved=*/false);
            out.insert(out.end(), frame.begin(), frame.end());
            next_frame_ms_ += period_ms_;
        }
    }

  private:
    std::pair<MeterFunction, protocol::DisplayMode> settingAt(std::int64_t elapsed_ms) const {
        if (fixed_mode_) {
            return {DefaultFunction(*fixed_mode_), *fixed_mode_};
        }
        const std::int64_t tour = elapsed_ms / kFunctionDwellMs;
        const MeterFunction function = kToured[tour % std::size(kToured)];
        const std::span<const protocol::DisplayMode> modes = ModesOf(function);
        const std::int64_t step = elapsed_ms % kFunctionDwellMs / kModeDwellMs;
        return {function, modes[static_cast<std::size_t>(step) % modes.size()]};
    }

    MeterModel model_;
    std::optional<protocol::DisplayMode> fixed_mode_;
    std::int64_t period_ms_;
    std::int64_t started_ms_ = 0;
    std::int64_t next_frame_ms_ = 0;
};

}  // namespace

std::unique_ptr<MeterScenario> MakeLiveScenario(const ScenarioContext& context) {
    return std::make_unique<LiveScenario>(context);
}

}  // namespace md::sim
