// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/scenario_all.h"

#include <gtest/gtest.h>

namespace md::sim {
namespace {

// Sends its own tag byte on every tick; answers only the command starting with `claims`.
class TaggedScenario : public MeterScenario {
  public:
    TaggedScenario(std::uint8_t tag, std::uint8_t claims) : tag_(tag), claims_(claims) {}
    void start(std::int64_t) override { ++starts; }
    void tick(std::int64_t, Bytes& out) override { out.push_back(tag_); }
    bool onCommand(const protocol::MeterCommand& command, std::int64_t, Bytes& out) override {
        if (command[0] != claims_) {
            return false;
        }
        out.push_back(0xC0 | tag_);
        return true;
    }
    int starts = 0;

  private:
    std::uint8_t tag_;
    std::uint8_t claims_;
};

TEST(RotatingScenario, TakesTurnsAndFollowsTheScenarioThatAnswersACommand) {
    std::vector<std::unique_ptr<MeterScenario>> parts;
    parts.push_back(std::make_unique<TaggedScenario>(1, 0xB0));
    parts.push_back(std::make_unique<TaggedScenario>(2, 0xF3));
    auto* second = static_cast<TaggedScenario*>(parts[1].get());
    const auto all = MakeRotatingScenario(std::move(parts));

    Bytes out;
    all->start(0);
    all->tick(kRotationPeriodMs - 1, out);
    all->tick(kRotationPeriodMs, out);
    EXPECT_EQ(out, (Bytes{1, 2}));
    EXPECT_EQ(second->starts, 1);

    out.clear();
    EXPECT_TRUE(all->onCommand({0xB0, 0x95, 0x00, 0xB1}, kRotationPeriodMs + 5, out));
    all->tick(kRotationPeriodMs + 10, out);
    EXPECT_EQ(out, (Bytes{0xC1, 1}));  // the first scenario answered and runs again

    out.clear();
    EXPECT_FALSE(all->onCommand({0x00, 0x00, 0x00, 0x00}, kRotationPeriodMs + 20, out));
    EXPECT_TRUE(out.empty());
}

TEST(ScenarioRegistry, KnowsEveryRegisteredNameAndRejectsOthers) {
    SimulatorOptions options;
    SimRandom random(1);
    const ScenarioContext context{options, random};
    for (const std::string& name : ScenarioNames()) {
        EXPECT_NE(MakeScenario(name, context), nullptr) << name;
    }
    EXPECT_EQ(ScenarioNames().back(), kAllScenarios);
    EXPECT_THROW(MakeScenario("nonesuch", context), std::invalid_argument);
}

}  // namespace
}  // namespace md::sim
