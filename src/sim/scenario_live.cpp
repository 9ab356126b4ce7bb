// Live measurement frames (A0 8N) at the configured rate, in one display mode
// or cycling through all seven.

#include "sim/frame_encoders.h"
#include "sim/meter_model.h"
#include "sim/meter_scenario.h"

#include <algorithm>

namespace md::sim {
namespace {

constexpr int kFramesPerModeWhenCycling = 6;
constexpr int kModeCount = 7;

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
            const Bytes frame = EncodeFrame(
                currentMode(), model_.screen(currentMode(), next_frame_ms_ - started_ms_),
                /*saved=*/false);
            out.insert(out.end(), frame.begin(), frame.end());
            ++frames_;
            next_frame_ms_ += period_ms_;
        }
    }

  private:
    DisplayMode currentMode() const {
        if (fixed_mode_) {
            return *fixed_mode_;
        }
        return static_cast<DisplayMode>(frames_ / kFramesPerModeWhenCycling % kModeCount);
    }

    MeterModel model_;
    std::optional<DisplayMode> fixed_mode_;
    std::int64_t period_ms_;
    std::int64_t started_ms_ = 0;
    std::int64_t next_frame_ms_ = 0;
    int frames_ = 0;
};

}  // namespace

std::unique_ptr<MeterScenario> MakeLiveScenario(const ScenarioContext& context) {
    return std::make_unique<LiveScenario>(context);
}

}  // namespace md::sim
