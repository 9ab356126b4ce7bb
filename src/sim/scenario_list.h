// SPDX-License-Identifier: GPL-3.0-or-later
// The registered meter scenarios, one line each: MD_SIM_SCENARIO(name, factory).
// A factory is `std::unique_ptr<MeterScenario> Make...(const ScenarioContext&)`
// defined in its own scenario_<name>.cpp. No include guard: this file is
// expanded twice by scenario_registry.cpp.
MD_SIM_SCENARIO("live", MakeLiveScenario)
MD_SIM_SCENARIO("saved", MakeSavedScenario)
MD_SIM_SCENARIO("scope", MakeScopeScenario)
MD_SIM_SCENARIO("logger", MakeLoggerScenario)
