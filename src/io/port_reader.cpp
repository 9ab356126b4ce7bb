// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/port_reader.h"

#include "io/com_port.h"
#include "io/port_name.h"
#include "io/port_presence.h"

#include <algorithm>

namespace md::io {
namespace {

constexpr int kWriteTimeoutMs = 2000;
constexpr int kDriverBufferBytes = 4096;
// Read errors on a port that is still there before it counts as gone: a
// port that keeps failing every read is no use, even if it looks present.
constexpr int kMostSpuriousErrorsPerSecond = 50;

}  // namespace

PortReader::PortReader(DongleTransport::DataCallback on_data,
                       DongleTransport::ClosedCallback on_closed,
                       std::shared_ptr<std::atomic<int>> read_chunk,
                       std::shared_ptr<std::atomic<int>> largest_delivery,
                       std::atomic<bool>& open_flag)
    : on_data_(std::move(on_data)),
      on_closed_(std::move(on_closed)),
      read_chunk_(std::move(read_chunk)),
      largest_delivery_(std::move(largest_delivery)),
      open_(open_flag) {}

void PortReader::open(const QString& device, bool* ok, QString* reason, bool* permission) {
    close();
    device_ = device;
    port_ = new QSerialPort(this);
    port_->setPortName(device);
    port_->setReadBufferSize(kDriverBufferBytes);
    if (!port_->open(QIODevice::ReadWrite)) {
        *ok = false;
        *reason = port_->errorString();
        *permission = port_->error() == QSerialPort::PermissionError;
        delete port_;
        port_ = nullptr;
        return;
    }
    const bool configured =
        port_->setBaudRate(kDongleBaudRate) && port_->setDataBits(QSerialPort::Data8) &&
        port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop) &&
        port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        *ok = false;
        *reason = port_->errorString();
        *permission = false;
        port_->close();
        delete port_;
        port_ = nullptr;
        return;
    }
    port_->clear();  // purge both directions
    connect(port_, &QSerialPort::readyRead, this, &PortReader::deliver);
    connect(port_, &QSerialPort::errorOccurred, this, &PortReader::onError);
    open_.store(true);
    *ok = true;
}

// Hands over what arrived, in chunks of at most `read_chunk` bytes.
void PortReader::deliver() {
    while (port_ && port_->bytesAvailable() > 0) {
        const int chunk = std::max(1, read_chunk_->load());
        const QByteArray bytes = port_->read(chunk);
        if (bytes.isEmpty()) {
            return;
        }
        int largest = largest_delivery_->load();
        while (bytes.size() > largest &&
               !largest_delivery_->compare_exchange_weak(largest, static_cast<int>(bytes.size()))) {
        }
        on_data_(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                 static_cast<std::size_t>(bytes.size()));
    }
}

void PortReader::write(const QByteArray& bytes, qint64* written) {
    *written = 0;
    if (!port_) {
        return;
    }
    *written = port_->write(bytes);
    port_->waitForBytesWritten(kWriteTimeoutMs);
}

// A device that goes away (USB unplugged: a resource error; pseudo-terminal
// closed: reads fail for ever) ends the reader quietly instead of spinning on
// the dead descriptor; the link watchdog reports the silence. A read error on
// a port that is still there (an empty read) is no reason to drop the link.
void PortReader::onError(QSerialPort::SerialPortError error) {
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !port_) {
        return;
    }
    if (error == QSerialPort::ReadError &&
        PortStillThere(static_cast<int>(port_->handle()), device_)) {
        if (spurious_window_.hasExpired()) {
            spurious_window_.setRemainingTime(1000);
            spurious_errors_ = 0;
        }
        if (++spurious_errors_ <= kMostSpuriousErrorsPerSecond) {
            port_->clearError();
            return;
        }
    }
    const QString reason = PortGoneReason(device_);
    port_->disconnect(this);
    port_->close();
    port_->deleteLater();
    port_ = nullptr;
    open_.store(false);
    if (on_closed_) {
        on_closed_(reason);
    }
}

void PortReader::close() {
    if (!port_) {
        return;
    }
    port_->disconnect(this);
    port_->clear(QSerialPort::Input);
    port_->close();
    delete port_;
    port_ = nullptr;
    open_.store(false);
}

}  // namespace md::io
