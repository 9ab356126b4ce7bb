// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/link_worker.h"

#include <QTimer>

namespace md::io {

LinkWorker::LinkWorker(std::shared_ptr<ReceivedBytes> received, LinkClock clock)
    : received_(std::move(received)), clock_(clock) {}

LinkWorker::~LinkWorker() = default;

void LinkWorker::begin() {
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(kLinkTickMs);
        connect(timer_, &QTimer::timeout, this, &LinkWorker::tick);
    }
    timer_->start();
}

void LinkWorker::end() {
    if (timer_) {
        timer_->stop();
    }
}

void LinkWorker::setTransport(std::shared_ptr<DongleTransport> transport) {
    transport_ = std::move(transport);
    read_chunk_ = 0;
}

void LinkWorker::startDongle() {
    received_->clear();
    link_.startDongle();
}

void LinkWorker::startDiscovery() {
    link_.startDiscovery(clock_.nowMs());
}

void LinkWorker::connectTo(const QString& mac) {
    link_.connect(mac.toStdString(), clock_.nowMs());
}

void LinkWorker::sendMeterCommand(const md::protocol::MeterCommand& bytes) {
    link_.sendMeterCommand(bytes);
}

void LinkWorker::runJob(const std::function<void(md::protocol::MeterEngine&)>& job) {
    job(engine_);
}

void LinkWorker::drain() {
    const std::vector<std::uint8_t> bytes = received_->take();
    if (bytes.empty()) {
        return;
    }
    watchdog_.onData(received_->lastDataTime());
    receiving_.store(true);
    link_.receive(bytes);
    // The engine picks the reader's chunk size from the kind of data it sees.
    if (transport_ && engine_.readChunk() != read_chunk_) {
        read_chunk_ = engine_.readChunk();
        transport_->setReadChunk(read_chunk_);
    }
}

void LinkWorker::tick() {
    const std::int64_t now = clock_.nowMs();
    drain();
    link_.tick(now);
    engine_.tick(now);  // logger retry timer and scheduled requests
    const md::link::LinkWatchdog::Outcome outcome = watchdog_.tick(now, engine_.transferMode());
    if (outcome.transfer_mode_cleared) {
        engine_.setTransferMode(false);
        logger_.onTransferTimedOut();
        emit transferTimedOut();
    }
    if (outcome.lost) {
        receiving_.store(false);
        emit linkLost();
    }
    if (outcome.first_no_signal) {
        engine_.setNoMeterState();
        emit noSignalFirstTime();
    }
}

void LinkWorker::writeToDongle(std::span<const std::uint8_t> packet) {
    if (transport_) {
        transport_->writeBytes(packet.data(), packet.size());
    }
}

void LinkWorker::onDeviceRow(const md::link::DeviceRow& row) {
    emit deviceFound(row.id, QString::fromStdString(row.name), QString::fromStdString(row.mac),
                     row.rssi);
}

void LinkWorker::onConnectStep(const std::string& step) {
    emit connectProgress(QString::fromStdString(step));
}

void LinkWorker::onLinkUp() {
    engine_.frameText().clear();
}

void LinkWorker::onNotification(std::span<const std::uint8_t> value) {
    engine_.appendNotification(value.data(), value.size());
}

void LinkWorker::onConnected() {
    watchdog_.start(clock_.nowMs());
    emit connected();
}

void LinkWorker::deliver(md::events::EngineEvent event) {
    if (const auto* command = std::get_if<md::events::MeterCommandEvent>(&event)) {
        link_.sendMeterCommand(command->bytes);
    }
    emit engineEvent(std::move(event));
}

}  // namespace md::io
