// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/meter_scenario.h"
#include "sim/scenario_all.h"

#include <stdexcept>

namespace md::sim {

#define MD_SIM_SCENARIO(name, factory) \
    std::unique_ptr<MeterScenario> factory(const ScenarioContext& context);
#include "sim/scenario_list.h"
#undef MD_SIM_SCENARIO

namespace {

struct Registration {
    const char* name;
    ScenarioFactory factory;
};

constexpr Registration kScenarios[] = {
#define MD_SIM_SCENARIO(name, factory) {(name), &(factory)},
#include "sim/scenario_list.h"
#undef MD_SIM_SCENARIO
};

}  // namespace

std::unique_ptr<MeterScenario> MakeScenario(std::string_view name, const ScenarioContext& context) {
    if (name == kAllScenarios) {
        std::vector<std::unique_ptr<MeterScenario>> parts;
        for (const Registration& registration : kScenarios) {
            parts.push_back(registration.factory(context));
        }
        return MakeRotatingScenario(std::move(parts));
    }
    for (const Registration& registration : kScenarios) {
        if (name == registration.name) {
            return registration.factory(context);
        }
    }
    throw std::invalid_argument("unknown scenario: " + std::string(name));
}

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const Registration& registration : kScenarios) {
        names.emplace_back(registration.name);
    }
    names.emplace_back(kAllScenarios);
    return names;
}

}  // namespace md::sim
