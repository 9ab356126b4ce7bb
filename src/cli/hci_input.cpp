// SPDX-License-Identifier: GPL-3.0-or-later
// decode --input hci: the dongle's serial stream goes through the link state
// machine in its Connected state; the notification values reach the engine.
#include "core/link/dongle_link.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace md::cli {
namespace {

using NotificationSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

class NotificationForwarder : public md::link::DongleLinkSink {
  public:
    explicit NotificationForwarder(const NotificationSink& deliver) : deliver_(deliver) {}

    void writeToDongle(std::span<const std::uint8_t>) override {}  // a capture cannot answer
    void onDeviceRow(const md::link::DeviceRow&) override {}
    void onConnectStep(const std::string&) override {}
    void onLinkUp() override {}
    void onNotification(std::span<const std::uint8_t> value) override {
        deliver_(value.data(), value.size());
    }
    void onConnected() override {}

  private:
    const NotificationSink& deliver_;
};

}  // namespace

// The serial stream arrives in reads of `chunk` bytes, as from the port.
void FeedDongleStream(const std::vector<std::uint8_t>& bytes, std::size_t chunk,
                      const NotificationSink& deliver) {
    NotificationForwarder forwarder(deliver);
    md::link::DongleLink link(forwarder);
    link.setState(md::link::LinkState::Connected);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        link.receive(std::span(bytes).subspan(at, std::min(chunk, bytes.size() - at)));
    }
}

}  // namespace md::cli
