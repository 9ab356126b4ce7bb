// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary dongle output through the link state machine (and, once connected,
// the engine), plus ParseDongleEvent on the raw input. The first byte picks the
// starting state and the read size, the way a serial port cuts the stream.
#include "core/link/dongle_event.h"
#include "core/link/dongle_link.h"
#include "core/protocol/meter_engine.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

class Sink : public md::link::DongleLinkSink, public md::protocol::EngineObserver {
  public:
    md::protocol::MeterEngine engine{*this};

    void writeToDongle(std::span<const std::uint8_t>) override {}
    void onDeviceRow(const md::link::DeviceRow& row) override { rows += row.name.size() > 0; }
    void onConnectStep(const std::string&) override {}
    void onLinkUp() override { engine.frameText().clear(); }
    void onNotification(std::span<const std::uint8_t> value) override {
        engine.appendNotification(value.data(), value.size());
    }
    void onConnected() override {}

    void onReading(const md::protocol::ReadingEvent&) override {}
    void onMessage(const std::string&) override {}
    void onScopeMode(int, bool) override {}
    void onWaveformBlock(const std::string&) override {}
    void onCommand(const md::protocol::MeterCommand&) override {}

    int rows = 0;
};

constexpr md::link::LinkState kStates[] = {
    md::link::LinkState::Start,       md::link::LinkState::Init,
    md::link::LinkState::Discovering, md::link::LinkState::Connecting,
    md::link::LinkState::Connected,   md::link::LinkState::CancellingDiscovery,
    md::link::LinkState::Idle,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> input(data + 1, size - 1);

    md::link::BleLink record;
    md::link::DeviceRecord device;
    std::vector<std::uint8_t> notification;
    md::link::ParseDongleEvent(input, record, device, notification);
    md::link::DeviceName(input);

    Sink sink;
    md::link::DongleLink link(sink);
    link.setState(kStates[data[0] % 7]);
    const std::size_t chunk = 1 + data[0] / 7;
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        link.receive(input.subspan(at, std::min(chunk, input.size() - at)));
        link.tick(static_cast<std::int64_t>(at));
    }
    return 0;
}
