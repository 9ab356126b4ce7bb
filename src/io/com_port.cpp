// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/com_port.h"

#include "io/port_reader.h"
#include "io/thread_handover.h"

#include <QThread>

namespace md::io {

CComPort::CComPort()
    : read_chunk_(std::make_shared<std::atomic<int>>(kInitialReadChunk)),
      largest_delivery_(std::make_shared<std::atomic<int>>(0)) {}

CComPort::~CComPort() {
    ClosePort();
}

void CComPort::setDataCallback(DataCallback callback) {
    on_data_ = std::move(callback);
}

void CComPort::setClosedCallback(ClosedCallback callback) {
    on_closed_ = std::move(callback);
}

bool CComPort::OpenPort(const QString& device, OpenError* error) {
    ClosePort();
    std::lock_guard guard(port_lock_);
    read_chunk_->store(kInitialReadChunk);
    thread_ = new QThread;
    thread_->setObjectName("serial reader");
    reader_ = new PortReader(
        [this](const std::uint8_t* data, std::size_t size) {
            if (on_data_) {
                on_data_(data, size);
            }
        },
        [this](const QString& reason) {
            if (on_closed_) {
                on_closed_(reason);
            }
        },
        read_chunk_, largest_delivery_, open_);
    reader_->moveToThread(thread_);
    thread_->start(QThread::TimeCriticalPriority);

    bool ok = false;
    QString reason;
    bool permission = false;
    CallAndWait(reader_, [&] { reader_->open(device, &ok, &reason, &permission); });
    if (!ok) {
        if (error) {
            *error = OpenError{reason, permission};
        }
        reader_->deleteLater();
        thread_->quit();
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
        reader_ = nullptr;
    }
    return ok;
}

void CComPort::ClosePort() {
    std::lock_guard guard(port_lock_);
    if (!thread_) {
        return;
    }
    CallAndWait(reader_, [this] { reader_->close(); });
    reader_->deleteLater();
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    reader_ = nullptr;
    open_.store(false);
}

std::size_t CComPort::writeBytes(const std::uint8_t* data, std::size_t size) {
    std::lock_guard guard(port_lock_);
    if (!thread_ || !open_.load()) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qint64 written = 0;
    if (QThread::currentThread() == thread_) {
        reader_->write(bytes, &written);
    } else {
        CallAndWait(reader_, [&] { reader_->write(bytes, &written); });
    }
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

void CComPort::setReadChunk(int bytes) {
    read_chunk_->store(bytes);
}

int CComPort::largestDelivery() const {
    return largest_delivery_->load();
}

}  // namespace md::io
