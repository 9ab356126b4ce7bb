// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulator_transport.h"

#include "io/thread_handover.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace md::sim {

SimulatorTransport::SimulatorTransport(const SimulatorOptions& options, io::LinkClock clock)
    : dongle_(options), clock_(clock), start_ms_(clock.nowMs()) {}

SimulatorTransport::~SimulatorTransport() {
    close();
}

void SimulatorTransport::start() {
    if (thread_) {
        return;
    }
    thread_ = new QThread;
    thread_->setObjectName("simulated dongle");
    timer_ = new QTimer;
    timer_->setInterval(kSimulatorTickMs);
    timer_->moveToThread(thread_);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { pump(); });
    QObject::connect(thread_, &QThread::started, timer_, qOverload<>(&QTimer::start));
    running_.store(true);
    thread_->start();
}

void SimulatorTransport::pump() {
    std::vector<std::uint8_t> out;
    {
        std::lock_guard guard(dongle_lock_);
        out = dongle_.tick(clock_.nowMs() - start_ms_);
    }
    // Delivered like a serial reader: chunks of at most `read_chunk` bytes.
    const std::size_t chunk = static_cast<std::size_t>(std::max(1, read_chunk_.load()));
    for (std::size_t at = 0; at < out.size() && on_data_; at += chunk) {
        on_data_(out.data() + at, std::min(chunk, out.size() - at));
    }
}

std::size_t SimulatorTransport::writeBytes(const std::uint8_t* data, std::size_t size) {
    if (!running_.load()) {
        return 0;
    }
    std::lock_guard guard(dongle_lock_);
    dongle_.receive(std::span(data, size), clock_.nowMs() - start_ms_);
    return size;
}

void SimulatorTransport::close() {
    if (!thread_) {
        return;
    }
    running_.store(false);
    io::CallAndWait(timer_, [this] { timer_->stop(); });
    timer_->deleteLater();
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    timer_ = nullptr;
}

io::TransportFactory SimulatorTransportFactory(const SimulatorOptions& options) {
    return [options](const io::LinkClock& clock) {
        return std::make_shared<SimulatorTransport>(options, clock);
    };
}

}  // namespace md::sim
