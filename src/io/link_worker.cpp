// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/link_worker.h"

#include <QTimer>

#include <algorithm>

namespace md::io {
namespace {

// A deadline further away is waited for in steps of this (QTimer takes an int).
constexpr std::int64_t kLongestWaitMs = std::int64_t{3600} * 1000;

}  // namespace

LinkWorker::LinkWorker(std::shared_ptr<ReceivedBytes> received, LinkClock clock)
    : received_(std::move(received)), clock_(clock) {}

LinkWorker::~LinkWorker() = default;

void LinkWorker::begin() {
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        connect(timer_, &QTimer::timeout, this, &LinkWorker::tick);
    }
    running_ = true;
    settle();
}

void LinkWorker::end() {
    running_ = false;
    gatt_.reset();
    if (timer_) {
        timer_->stop();
    }
}

void LinkWorker::setTransport(std::shared_ptr<DongleTransport> transport) {
    transport_ = std::move(transport);
    read_chunk_ = 0;
}

void LinkWorker::useAdapter(const QString& name) {
    gatt_.reset();
    if (name.isEmpty()) {
        session_.setLinkKind(md::session::LinkKind::Dongle);
        return;
    }
    session_.setLinkKind(md::session::LinkKind::Gatt);
    gatt_ = std::make_unique<GattLink>(name, static_cast<GattLinkSink&>(*this));
}

void LinkWorker::startDongle() {
    received_->clear();
    session_.startDongle();
    settle();
}

void LinkWorker::startDiscovery() {
    if (gatt_) {
        gatt_->startDiscovery();
    } else {
        session_.startDiscovery(clock_.nowMs());
    }
    settle();
}

void LinkWorker::connectTo(const QString& mac) {
    if (gatt_) {
        gatt_->connectTo(mac);
    } else {
        session_.connect(mac.toStdString(), clock_.nowMs());
    }
    settle();
}

void LinkWorker::sendMeterCommand(const md::protocol::MeterCommand& bytes) {
    session_.sendMeterCommand(bytes);
}

void LinkWorker::requestRecording(bool on) {
    session_.requestRecording(on);
}

void LinkWorker::runJob(const std::function<void(md::session::MeterSession&)>& job) {
    job(session_);
    settle();
}

void LinkWorker::drain() {
    const std::vector<std::uint8_t> bytes = received_->take();
    if (bytes.empty()) {
        return;
    }
    session_.receive(bytes, clock_.nowMs());
    settle();
}

void LinkWorker::tick() {
    session_.tick(clock_.nowMs());
    settle();
}

void LinkWorker::settle() {
    receiving_.store(session_.receiving());
    transfer_mode_.store(session_.engine().transferMode());
    // The engine picks the reader's chunk size from the kind of data it sees.
    if (transport_ && session_.readChunk() != read_chunk_) {
        read_chunk_ = session_.readChunk();
        transport_->setReadChunk(read_chunk_);
    }
    if (!running_ || !timer_) {
        return;
    }
    const std::optional<std::int64_t> deadline = session_.nextDeadline();
    if (!deadline) {
        timer_->stop();
        return;
    }
    const std::int64_t wait = clock_.realMs(std::max<std::int64_t>(0, *deadline - clock_.nowMs()));
    timer_->start(static_cast<int>(std::min<std::int64_t>(wait, kLongestWaitMs)));
}

void LinkWorker::writeToLink(std::span<const std::uint8_t> bytes) {
    if (gatt_) {
        gatt_->write(bytes);
    } else if (transport_) {
        transport_->writeBytes(bytes.data(), bytes.size());
    }
}

// `receiving` is stored before each event leaves, so that whoever handles the
// event (a lost link, the first reading) reads the flag as the event has it.
void LinkWorker::onEngineEvent(md::events::EngineEvent event) {
    receiving_.store(session_.receiving());
    transfer_mode_.store(session_.engine().transferMode());
    emit engineEvent(std::move(event));
}

void LinkWorker::onLinkEvent(md::events::LinkEvent event) {
    receiving_.store(session_.receiving());
    emit linkEvent(std::move(event));
}

}  // namespace md::io

namespace md::io {

void LinkWorker::onDeviceFound(const md::link::DeviceRow& row) {
    emit linkEvent(md::events::DeviceFoundEvent{row});
}

void LinkWorker::onConnectStep(const QString& step) {
    emit linkEvent(md::events::ConnectStepEvent{step.toStdString()});
}

void LinkWorker::onLinkUp() {
    session_.linkConnected(clock_.nowMs());
    settle();
}

// One notification value at a time, as the dongle's link hands them over.
void LinkWorker::onValue(std::span<const std::uint8_t> value) {
    session_.receive(value, clock_.nowMs());
    settle();
}

void LinkWorker::onFailure(const LinkFailure& failure) {
    emit linkFailed(failure);
}

}  // namespace md::io
