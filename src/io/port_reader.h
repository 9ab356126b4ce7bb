// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The QSerialPort side of CComPort; lives on the reader thread and is only
// called there (queued or blocking-queued from CComPort).

#include "io/dongle_transport.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QSerialPort>

#include <atomic>
#include <memory>

namespace md::io {

class PortReader : public QObject {
    Q_OBJECT
  public:
    PortReader(DongleTransport::DataCallback on_data, DongleTransport::ClosedCallback on_closed,
               std::shared_ptr<std::atomic<int>> read_chunk,
               std::shared_ptr<std::atomic<int>> largest_delivery, std::atomic<bool>& open_flag);

    // Each returns its result through the pointers (blocking-queued calls).
    Q_INVOKABLE void open(const QString& device, bool* ok, QString* reason, bool* permission);
    Q_INVOKABLE void write(const QByteArray& bytes, qint64* written);
    Q_INVOKABLE void close();

  private:
    void deliver();
    void onError(QSerialPort::SerialPortError error);

    QSerialPort* port_ = nullptr;
    QString device_;  // as opened, for the message when it goes away
    DongleTransport::DataCallback on_data_;
    DongleTransport::ClosedCallback on_closed_;
    std::shared_ptr<std::atomic<int>> read_chunk_;
    std::shared_ptr<std::atomic<int>> largest_delivery_;
    std::atomic<bool>& open_;
    // Read errors of a port still there, counted per second.
    QDeadlineTimer spurious_window_;
    int spurious_errors_ = 0;
};

}  // namespace md::io
