// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the meter behind the simulated dongle does once notifications are
// enabled. Each scenario lives in its own scenario_<name>.cpp and is listed
// once in scenario_list.h; see README.md in this folder.

#include "core/protocol/meter_events.h"
#include "sim/sim_random.h"
#include "sim/simulator_options.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace md::sim {

using Bytes = std::vector<std::uint8_t>;

struct ScenarioContext {
    const SimulatorOptions& options;
    SimRandom& random;  // the values' source: same seed, same values
};

class MeterScenario {
  public:
    virtual ~MeterScenario() = default;
    // Notifications were enabled at `now_ms`: the meter starts talking.
    virtual void start(std::int64_t now_ms) = 0;
    // Appends the meter bytes due by `now_ms` (whole frames) to `out`.
    virtual void tick(std::int64_t now_ms, Bytes& out) = 0;
    // A four-byte command written to the command characteristic; answers go to
    // `out`. True when this scenario handles the command.
    virtual bool onCommand(const protocol::MeterCommand& command, std::int64_t now_ms, Bytes& out) {
        (void)command;
        (void)now_ms;
        (void)out;
        return false;
    }
};

using ScenarioFactory = std::unique_ptr<MeterScenario> (*)(const ScenarioContext&);

// The scenario registered under `name`; throws std::invalid_argument for an
// unknown name.
std::unique_ptr<MeterScenario> MakeScenario(std::string_view name, const ScenarioContext& context);
// Every registered name, "all" included, in registration order.
std::vector<std::string> ScenarioNames();

}  // namespace md::sim
