// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The in-process simulator as a transport (--demo): the simulated dongle runs
// on its own thread, ticked by a QTimer every few milliseconds, and hands its
// output to the data callback there, as a serial reader would.

#include "io/dongle_transport.h"
#include "sim/simulated_dongle.h"

#include "io/link_clock.h"
#include "io/meter_link.h"

#include <atomic>
#include <memory>
#include <mutex>

class QThread;
class QTimer;

namespace md::sim {

inline constexpr int kSimulatorTickMs = 5;

class SimulatorTransport : public io::DongleTransport {
  public:
    // Throws std::invalid_argument for options the simulator rejects.
    SimulatorTransport(const SimulatorOptions& options, io::LinkClock clock);
    ~SimulatorTransport() override;

    void start() override;

    void setDataCallback(DataCallback callback) override { on_data_ = std::move(callback); }
    void setClosedCallback(ClosedCallback callback) override { on_closed_ = std::move(callback); }
    std::size_t writeBytes(const std::uint8_t* data, std::size_t size) override;
    void setReadChunk(int bytes) override { read_chunk_.store(bytes); }
    bool isOpen() const override { return running_.load(); }
    void close() override;

  private:
    void pump();

    std::mutex dongle_lock_;  // the timer thread ticks, writers feed
    SimulatedDongle dongle_;
    io::LinkClock clock_;
    std::int64_t start_ms_;  // the dongle's time counts from here
    QThread* thread_ = nullptr;
    QTimer* timer_ = nullptr;
    DataCallback on_data_;
    ClosedCallback on_closed_;
    std::atomic<int> read_chunk_{100};
    std::atomic<bool> running_{false};
};

// The factory MeterLink::useTransport takes for these options.
io::TransportFactory SimulatorTransportFactory(const SimulatorOptions& options);

}  // namespace md::sim
