// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary dongle output through the meter session (the link state machine
// and, once connected, the engine and the logger download), plus
// ParseDongleEvent on the raw input. The first byte picks the starting state
// and the read size, the way a serial port cuts the stream.
#include "core/link/dongle_event.h"
#include "core/session/meter_session.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

class Ignore final : public md::session::SessionSink {
  public:
    void writeToLink(std::span<const std::uint8_t>) override {}
    void onEngineEvent(md::events::EngineEvent) override {}
    void onLinkEvent(md::events::LinkEvent) override {}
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

    Ignore sink;
    md::session::MeterSession session(sink, md::session::LinkKind::Dongle);
    session.setDongleState(kStates[data[0] % 7]);
    const std::size_t chunk = 1 + data[0] / 7;
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        session.receive(input.subspan(at, std::min(chunk, input.size() - at)),
                        static_cast<std::int64_t>(at));
    }
    return 0;
}
