// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_meter.h"

#include <algorithm>

namespace md::sim {

SimulatedMeter::SimulatedMeter(const SimulatorOptions& options, SimRandom& values)
    : options_(options), values_(values) {
    reset();
}

void SimulatedMeter::reset() {
    stop();
    scenario_ = MakeScenario(options_.scenario, ScenarioContext{options_, values_});
}

void SimulatedMeter::stop() {
    connected_ = false;
    notifying_ = false;
    meter_bytes_.clear();
}

void SimulatedMeter::connect(std::int64_t now_ms) {
    connected_ = true;
    connected_ms_ = now_ms;
}

void SimulatedMeter::disconnect() {
    stop();
}

void SimulatedMeter::setNotifying(bool enable, std::int64_t now_ms) {
    if (enable && !notifying_) {
        scenario_->start(now_ms);
        next_notification_ms_ = now_ms;
    }
    notifying_ = enable;
}

void SimulatedMeter::write(const protocol::MeterCommand& command, std::int64_t now_ms) {
    if (++commands_received_ == options_.stall_after_commands) {
        command_stall_ms_ = now_ms;  // this command's answer is lost too
    }
    if (notifying_) {
        scenario_->onCommand(command, now_ms, meter_bytes_);
    }
}

bool SimulatedMeter::stalled(std::int64_t now_ms) const {
    if (command_stall_ms_ &&
        static_cast<double>(now_ms - *command_stall_ms_) / 1000.0 < options_.stall_for_s) {
        return true;
    }
    if (options_.stall_after_s < 0) {
        return false;
    }
    const double since_connect_s = static_cast<double>(now_ms - connected_ms_) / 1000.0;
    return since_connect_s >= options_.stall_after_s &&
           since_connect_s < options_.stall_after_s + options_.stall_for_s;
}

bool SimulatedMeter::run(std::int64_t now_ms) {
    if (!connected_) {
        return true;
    }
    if (options_.disconnect_after_s >= 0 &&
        static_cast<double>(now_ms - connected_ms_) / 1000.0 >= options_.disconnect_after_s) {
        stop();
        return false;
    }
    if (!notifying_) {
        return true;
    }
    if (stalled(now_ms)) {
        Bytes lost;  // the meter keeps measuring; nothing reaches the radio
        scenario_->tick(now_ms, lost);
        meter_bytes_.clear();
        return true;
    }
    const std::size_t before = meter_bytes_.size();
    scenario_->tick(now_ms, meter_bytes_);
    for (std::size_t i = before; i + 1 < meter_bytes_.size(); ++i) {
        if (meter_bytes_[i] == 0xA0 && meter_bytes_[i + 1] >= 0x80 && meter_bytes_[i + 1] <= 0x86) {
            ++live_frames_sent_;
        }
    }
    return true;
}

std::vector<Bytes> SimulatedMeter::takeNotifications(std::int64_t now_ms) {
    std::vector<Bytes> values;
    if (!notifying_ || meter_bytes_.empty()) {
        return values;
    }
    next_notification_ms_ = std::max(next_notification_ms_, now_ms - 10 * kNotificationIntervalMs);
    std::size_t sent = 0;
    while (sent < meter_bytes_.size() && next_notification_ms_ <= now_ms) {
        const std::size_t count = std::min(kNotificationValueBytes, meter_bytes_.size() - sent);
        const auto from = meter_bytes_.begin() + static_cast<std::ptrdiff_t>(sent);
        values.emplace_back(from, from + static_cast<std::ptrdiff_t>(count));
        sent += count;
        next_notification_ms_ += kNotificationIntervalMs;
    }
    meter_bytes_.erase(meter_bytes_.begin(),
                       meter_bytes_.begin() + static_cast<std::ptrdiff_t>(sent));
    return values;
}

}  // namespace md::sim
