// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's data logger: live frames until the host asks for the logger
// directory, then the exchange the host drives. The logger holds four groups
// (DC volts, resistance, frequency, capacitance) of a few blocks each; the
// meter answers the directory request with one entry per group, a group
// request with that group's header, and each block acknowledge with the next
// data block. Live frames pause from the directory request until the end
// command (or until the host has said nothing for a while).

#include "sim/meter_scenario.h"

#include <bit>
#include <cmath>
#include <optional>

namespace md::sim {

std::unique_ptr<MeterScenario> MakeLiveScenario(const ScenarioContext& context);

namespace {

constexpr int kRecordsPerBlock = 50;
constexpr std::int64_t kQuietExchangeMs = 30000;

struct GroupPlan {
    std::uint8_t address;
    std::uint8_t function;  // function table index
    std::uint32_t points;
    std::uint32_t interval_s;
    double centre;
    double swing;
};

// Start times one hour apart from 2025-06-01 08:00:00.
constexpr GroupPlan kGroups[] = {
    {1, 2, 120, 1, 5.0, 0.05},      // VDC
    {2, 4, 75, 2, 1800.0, 400.0},   // resistance: Ω and KΩ
    {3, 16, 40, 5, 300.0, 150.0},   // frequency: HZ, well below its overload limit
    {4, 5, 10, 10, 4700.0, 100.0},  // capacitance: uF
};

std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

void PutU32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Year, month, day, hour, minute, second of the group's start; an undated
// group (a meter whose clock was never set) has day and month 0.
void PutClock(Bytes& out, const GroupPlan& group, bool undated) {
    const std::uint8_t month = undated ? 0 : Bcd(6);
    const std::uint8_t day = undated ? 0 : Bcd(1);
    out.insert(out.end(), {Bcd(25), month, day, Bcd(7 + group.address), Bcd(0), Bcd(0)});
}

int BlockCount(const GroupPlan& group) {
    return static_cast<int>((group.points + kRecordsPerBlock - 1) / kRecordsPerBlock);
}

Bytes DirectoryEntry(const GroupPlan& group, std::uint8_t count, bool undated) {
    Bytes out{0xA0, 0xAA, group.address, count, group.function};
    PutClock(out, group, undated);
    PutU32(out, group.interval_s);
    PutU32(out, 0);
    PutU32(out, group.points);
    out.insert(out.end(), 3, 0x00);
    return out;
}

Bytes GroupHeader(const GroupPlan& group, bool undated) {
    Bytes out{0xA0, 0xA8, group.function};
    PutClock(out, group, undated);
    PutU32(out, group.interval_s);
    PutU32(out, group.points);
    PutU32(out, 0);
    const auto blocks = static_cast<std::uint16_t>(BlockCount(group));
    out.insert(out.end(),
               {static_cast<std::uint8_t>(blocks), static_cast<std::uint8_t>(blocks >> 8)});
    out.insert(out.end(), 3, 0x00);
    return out;
}

// Block `number` (from 1): head A0 A9 n k 00, n records of value and offset,
// then a checksum byte, 00 and the trailer A1.
Bytes DataBlock(const GroupPlan& group, int number, SimRandom& random) {
    const int first = (number - 1) * kRecordsPerBlock;
    const int count = std::min<int>(kRecordsPerBlock, static_cast<int>(group.points) - first);
    Bytes out{0xA0, 0xA9, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(number),
              0x00};
    for (int i = first; i < first + count; ++i) {
        const double phase = static_cast<double>(i) / 12.0;
        const auto value = static_cast<float>(group.centre + group.swing * std::sin(phase) +
                                              group.swing * 0.02 * random.normal());
        PutU32(out, std::bit_cast<std::uint32_t>(value));
        PutU32(out, static_cast<std::uint32_t>(i) * group.interval_s);
    }
    std::uint8_t sum = 0;
    for (std::uint8_t byte : out)
        sum = static_cast<std::uint8_t>(sum + byte);
    out.insert(out.end(), {sum, 0x00, 0xA1});
    return out;
}

class LoggerScenario : public MeterScenario {
  public:
    explicit LoggerScenario(const ScenarioContext& context)
        : random_(context.random),
          live_(MakeLiveScenario(context)),
          undated_(context.options.logger_undated) {}

    void start(std::int64_t now_ms) override {
        live_->start(now_ms);
        exchange_until_ms_.reset();
        current_ = nullptr;
    }

    void tick(std::int64_t now_ms, Bytes& out) override {
        if (exchange_until_ms_ && now_ms < *exchange_until_ms_)
            return;
        if (exchange_until_ms_) {  // the host went quiet: back to measuring
            exchange_until_ms_.reset();
            live_->start(now_ms);
        }
        live_->tick(now_ms, out);
    }

    bool onCommand(const protocol::MeterCommand& command, std::int64_t now_ms,
                   Bytes& out) override {
        if (command == protocol::MeterCommand{0xB0, 0x95, 0x00, 0xB1}) {
            for (const GroupPlan& group : kGroups)
                append(out, DirectoryEntry(group, static_cast<std::uint8_t>(std::size(kGroups)),
                                           undated(group)));
        } else if (command[0] == 0xB0 && command[1] == 0x96 && command[3] == 0xB1) {
            current_ = nullptr;
            for (const GroupPlan& group : kGroups) {
                if (group.address == command[2]) {
                    current_ = &group;
                    next_block_ = 1;
                    append(out, GroupHeader(group, undated(group)));
                }
            }
        } else if (command == protocol::MeterCommand{0xF3, 0x00, 0x01, 0xF4}) {
            if (current_ && next_block_ <= BlockCount(*current_))
                append(out, DataBlock(*current_, next_block_++, random_));
        } else if (command == protocol::MeterCommand{0xB0, 0xA0, 0x00, 0xB1}) {
            current_ = nullptr;
            exchange_until_ms_.reset();
            live_->start(now_ms);
            return true;
        } else {
            return false;
        }
        exchange_until_ms_ = now_ms + kQuietExchangeMs;
        return true;
    }

  private:
    bool undated(const GroupPlan& group) const {
        return undated_ && &group == &kGroups[std::size(kGroups) - 1];
    }

    static void append(Bytes& out, const Bytes& frame) {
        out.insert(out.end(), frame.begin(), frame.end());
    }

    SimRandom& random_;
    std::unique_ptr<MeterScenario> live_;
    std::optional<std::int64_t> exchange_until_ms_;  // live frames pause until then
    const GroupPlan* current_ = nullptr;
    int next_block_ = 1;
    bool undated_;
};

}  // namespace

std::unique_ptr<MeterScenario> MakeLoggerScenario(const ScenarioContext& context) {
    return std::make_unique<LoggerScenario>(context);
}

}  // namespace md::sim
