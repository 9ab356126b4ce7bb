// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenario_all.h"

namespace md::sim {
namespace {

class RotatingScenario : public MeterScenario {
  public:
    explicit RotatingScenario(std::vector<std::unique_ptr<MeterScenario>> parts)
        : parts_(std::move(parts)) {}

    void start(std::int64_t now_ms) override { switchTo(0, now_ms); }

    void tick(std::int64_t now_ms, Bytes& out) override {
        if (parts_.empty()) {
            return;
        }
        if (now_ms - started_ms_ >= kRotationPeriodMs) {
            switchTo((current_ + 1) % parts_.size(), now_ms);
        }
        parts_[current_]->tick(now_ms, out);
    }

    bool onCommand(const protocol::MeterCommand& command, std::int64_t now_ms,
                   Bytes& out) override {
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            const std::size_t index = (current_ + i) % parts_.size();
            Bytes answer;
            if (parts_[index]->onCommand(command, now_ms, answer)) {
                if (index != current_) {
                    current_ = index;
                    started_ms_ = now_ms;
                }
                out.insert(out.end(), answer.begin(), answer.end());
                return true;
            }
        }
        return false;
    }

  private:
    void switchTo(std::size_t index, std::int64_t now_ms) {
        current_ = index;
        started_ms_ = now_ms;
        if (!parts_.empty()) {
            parts_[current_]->start(now_ms);
        }
    }

    std::vector<std::unique_ptr<MeterScenario>> parts_;
    std::size_t current_ = 0;
    std::int64_t started_ms_ = 0;
};

}  // namespace

std::unique_ptr<MeterScenario> MakeRotatingScenario(
    std::vector<std::unique_ptr<MeterScenario>> parts) {
    return std::make_unique<RotatingScenario>(std::move(parts));
}

}  // namespace md::sim
